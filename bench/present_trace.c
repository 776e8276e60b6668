/* Loaded into the show with LD_PRELOAD by bench/under_load.sh, to watch it
 * from outside: a line "P <ns>" for every present (SDL_RenderPresent,
 * SDL_UpdateWindowSurface or its rects form) and "A <start ns> <ns taken>
 * <frames>" for every call of the audio callback, written to the file
 * TAVIR_TRACE_FILE names. The show itself is not changed. */
#define _GNU_SOURCE
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* trace;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static SDL_AudioCallback show_callback;
static int frame_bytes = 8;

static long long now_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void note(const char* format, long long a, long long b, long long c) {
    pthread_mutex_lock(&lock);
    if (trace == NULL) {
        const char* path = getenv("TAVIR_TRACE_FILE");
        trace = fopen(path != NULL ? path : "/dev/null", "w");
    }
    if (trace != NULL) {
        fprintf(trace, format, a, b, c);
        fflush(trace);
    }
    pthread_mutex_unlock(&lock);
}

static void timed_callback(void* userdata, Uint8* stream, int len) {
    const long long start = now_ns();
    show_callback(userdata, stream, len);
    note("A %lld %lld %lld\n", start, now_ns() - start, len / frame_bytes);
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes) {
    SDL_AudioDeviceID (*next)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int) =
        dlsym(RTLD_NEXT, "SDL_OpenAudioDevice");
    SDL_AudioSpec wrapped = *desired;
    if (desired->callback != NULL) {
        show_callback = desired->callback;
        wrapped.callback = timed_callback;
        frame_bytes = desired->channels * (SDL_AUDIO_BITSIZE(desired->format) / 8);
    }
    return next(device, iscapture, &wrapped, obtained, allowed_changes);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    void (*next)(SDL_Renderer*) = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    next(renderer);
    note("P %lld\n", now_ns(), 0, 0);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    int (*next)(SDL_Window*) = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    const int result = next(window);
    note("P %lld\n", now_ns(), 0, 0);
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    int (*next)(SDL_Window*, const SDL_Rect*, int) = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    const int result = next(window, rects, count);
    note("P %lld\n", now_ns(), 0, 0);
    return result;
}
