#pragma once
// Rendered audio: mono float samples in [-1, 1].
#include <cstddef>
#include <vector>

namespace synth {

inline constexpr int SAMPLE_RATE = 44100;

struct PcmBuffer {
  int sampleRate = SAMPLE_RATE;
  std::vector<float> samples;

  double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

}  // namespace synth
