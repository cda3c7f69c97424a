// Preloaded into a windowed goldleaf by measure-frames.sh, so that any build (including an
// older one without the same --stats) is measured the same way. A frame runs from the
// first event poll after a present to the end of the next present: the game's work, the
// renderer's flush and the present, but not the sleep that paces it to 60 a second.
// At exit it prints one line on stderr:
//   probe: frames N first F ms p50 A ms p99 B ms worst-after-first C ms start-to-first-frame S s
// The start is GOLDLEAF_PROBE_T0 (seconds since the epoch, set just before the launch).
// With GOLDLEAF_PROBE_SLOW=MS every frame longer than MS is printed as it happens.
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double Now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

static double* g_frames;
static size_t g_count, g_cap;
static double g_frameStart = -1, g_firstPresent = -1;

int SDL_PollEvent(SDL_Event* e) {
  static int (*real)(SDL_Event*);
  if (!real) real = (int (*)(SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
  if (g_frameStart < 0) g_frameStart = Now();
  return real(e);
}

void SDL_RenderPresent(SDL_Renderer* r) {
  static void (*real)(SDL_Renderer*);
  if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(r);
  const double now = Now();
  if (g_firstPresent < 0) g_firstPresent = now;
  if (g_frameStart >= 0) {
    if (g_count == g_cap) {
      g_cap = g_cap ? g_cap * 2 : 4096;
      g_frames = realloc(g_frames, g_cap * sizeof *g_frames);
    }
    g_frames[g_count++] = now - g_frameStart;
    static double slow = -2;
    if (slow == -2) slow = getenv("GOLDLEAF_PROBE_SLOW") ? atof(getenv("GOLDLEAF_PROBE_SLOW")) : -1;
    if (slow >= 0 && (now - g_frameStart) * 1e3 > slow)
      fprintf(stderr, "probe: frame %zu took %.1f ms\n", g_count, (now - g_frameStart) * 1e3);
  }
  g_frameStart = -1;
}

static int Less(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

static double Rank(const double* sorted, size_t n, double p) {
  size_t k = (size_t)(p * (double)n + 0.999999);
  if (k < 1) k = 1;
  if (k > n) k = n;
  return sorted[k - 1];
}

__attribute__((destructor)) static void Report(void) {
  if (g_count < 2) return;
  const double first = g_frames[0];
  const size_t n = g_count - 1;
  double* rest = g_frames + 1;
  qsort(rest, n, sizeof *rest, Less);
  const char* t0 = getenv("GOLDLEAF_PROBE_T0");
  const double start = t0 ? g_firstPresent - atof(t0) : -1;
  fprintf(stderr, "probe: frames %zu first %.1f ms p50 %.2f ms p99 %.2f ms worst-after-first %.1f ms start-to-first-frame %.3f s\n",
          g_count, first * 1e3, Rank(rest, n, 0.5) * 1e3, Rank(rest, n, 0.99) * 1e3, rest[n - 1] * 1e3, start);
}
