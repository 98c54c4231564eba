// Decoding a cached advert video into the raw image's texture: a 1280 x 720 H.264 clip at 30 pictures per second
// (scripts/make-test-clips), decoded on one core. Pictures per second is the `items_per_second` counter (the target
// is at least twice the clip's own rate, 60). The loop benchmark plays the clip over and over from its start, as a
// looping banner does, and reports the resident memory after the first and the last loop and the peak.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/video/VideoDecoder.h"

namespace {

const std::string kClip = std::string(LEAPRUN_TEST_CLIPS) + "/pattern-720p.mp4";

std::unique_ptr<engine::VideoDecoder> OpenClip() {
  std::string error;
  auto video = engine::VideoDecoder::Open(kClip, error);
  if (!video) throw std::runtime_error(error);
  return video;
}

double ResidentKilobytes() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

double PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

/// One picture per iteration, rewinding at the end of the clip.
void BM_DecodePicture720p(benchmark::State& state) {
  auto video = OpenClip();
  engine::Texture2D texture(video->Width(), video->Height());
  std::string error;
  for (auto _ : state) {
    engine::VideoDecoder::Step step = video->DecodeNext(texture, error);
    if (step == engine::VideoDecoder::Step::End) {
      video->Rewind(error);
      step = video->DecodeNext(texture, error);
    }
    if (step != engine::VideoDecoder::Step::Picture) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(texture.Pixels().data());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["clip_fps"] = video->FrameRate();
}
BENCHMARK(BM_DecodePicture720p)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// One whole loop of the clip per iteration (120 pictures), from its start.
void BM_LoopClip720p(benchmark::State& state) {
  auto video = OpenClip();
  engine::Texture2D texture(video->Width(), video->Height());
  std::string error;
  double firstLoop = 0.0;
  std::int64_t pictures = 0;
  for (auto _ : state) {
    if (!video->Rewind(error)) state.SkipWithError(error.c_str());
    while (video->DecodeNext(texture, error) == engine::VideoDecoder::Step::Picture) ++pictures;
    if (firstLoop == 0.0) firstLoop = ResidentKilobytes();
  }
  state.SetItemsProcessed(pictures);
  state.counters["rss_first_loop_kb"] = firstLoop;
  state.counters["rss_last_loop_kb"] = ResidentKilobytes();
  state.counters["peak_rss_kb"] = PeakResidentKilobytes();
}
BENCHMARK(BM_LoopClip720p)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

}  // namespace
