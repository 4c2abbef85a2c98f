// The floor under the CPU a waiting program spends: one empty 20 ms tick of epoll_wait, the
// wait a Busy key poll does, with nothing else around it. Google Benchmark's CPU column is the
// process's CPU time per tick (user and kernel); fifty ticks a second cost fifty times that.

#include <benchmark/benchmark.h>
#include <sys/epoll.h>
#include <unistd.h>

namespace {

void BM_EmptyTick(benchmark::State& state) {
  int fds[2];
  if (pipe(fds) != 0) {
    state.SkipWithError("no pipe");
    return;
  }
  const int ep = epoll_create1(EPOLL_CLOEXEC);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = fds[0];
  epoll_ctl(ep, EPOLL_CTL_ADD, fds[0], &ev);
  epoll_event out[2];
  for (auto _ : state) benchmark::DoNotOptimize(epoll_wait(ep, out, 2, 20));
  close(ep);
  close(fds[0]);
  close(fds[1]);
}
BENCHMARK(BM_EmptyTick)->Iterations(250)->Unit(benchmark::kMicrosecond);

}  // namespace
