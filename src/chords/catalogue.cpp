#include "chords/catalogue.h"
