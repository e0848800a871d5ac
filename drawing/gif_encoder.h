#pragma once
// An animated GIF made frame by frame, with exact colours.
//
// A frame sends only the pixels that differ from what the viewer already
// shows, in the smallest rectangle holding them, the rest transparent, so a
// slowly changing picture makes a small file. Each frame carries a palette of
// the colours it sends, at most 255 beside the transparent one, the most
// frequent first; a pixel whose colour finds no room is shown in the nearest
// colour sent and sent again in the next frame, so every frame from the
// first to use at most 255 colours on is exact.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct GifFileType;

namespace vestrel {

class GifEncoder {
 public:
  // A looping movie of `width` x `height` pixels whose frames stay
  // `delayCs` hundredths of a second each. Throws std::runtime_error when
  // giflib cannot start.
  GifEncoder(int width, int height, int delayCs);
  ~GifEncoder();
  GifEncoder(const GifEncoder&) = delete;
  GifEncoder& operator=(const GifEncoder&) = delete;

  // The next frame, width x height pixels 0xffRRGGBB row by row (a QImage
  // of Format_RGB32). It is encoded when the next one arrives, or at Finish.
  void AddFrame(std::span<const std::uint32_t> pixels);
  // Encodes the last frame, to stay `lastDelayCs`, and ends the file.
  void Finish(int lastDelayCs);
  // The bytes made since the last call.
  std::string TakeBytes();

  int Frames() const { return frames_; }

 private:
  void Encode(int delayCs);
  void Check(int status, const char* what) const;

  int width_;
  int height_;
  int delayCs_;
  GifFileType* gif_ = nullptr;
  std::string bytes_;
  std::vector<std::uint32_t> pending_;  // the frame to encode next
  std::vector<std::uint32_t> shown_;    // what the viewer shows after the frames so far
  bool anyShown_ = false;
  int frames_ = 0;
};

}  // namespace vestrel
