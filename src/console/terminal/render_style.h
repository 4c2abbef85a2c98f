#pragma once
// How the renderer speaks to a terminal: colour tier and character set.

namespace tks {

enum class ColourTier {
  TrueColour,  // exact VGA RGB
  Indexed256,  // fixed entries of the 256-colour palette
  Ansi16,      // the sixteen ANSI colours, in PC order
  Mono,        // NO_COLOR: default colours, bold and reverse only
};

enum class Charset {
  Utf8,    // every CP866 byte as its Unicode glyph
  Ibm866,  // the bytes themselves (a CP866 locale), but ASCII for the C1 range 0x80-0x9F
  Ascii,   // ASCII, with approximations for everything else
};

struct RenderStyle {
  ColourTier tier = ColourTier::TrueColour;
  Charset charset = Charset::Utf8;
  // The terminal erases in the current background colour (terminfo's bce), so a run of blanks
  // can be cleared with one short sequence rather than written out.
  bool eraseInBackground = false;
};

}  // namespace tks
