// The movie encoder: what a viewer shows after each frame, decoded by
// giflib, against the frames given, with few and with too many colours.

#include "drawing/gif_encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "tests/drawing/gif_movie.h"

namespace vestrel {
namespace {

using Pixels = std::vector<std::uint32_t>;

constexpr int kWidth = 40;
constexpr int kHeight = 30;

GifMovie Encode(const std::vector<Pixels>& frames, int delayCs, int holdCs) {
  GifEncoder encoder(kWidth, kHeight, delayCs);
  std::string bytes;
  for (const Pixels& frame : frames) {
    encoder.AddFrame(frame);
    bytes += encoder.TakeBytes();
  }
  encoder.Finish(holdCs);
  return DecodeGif(bytes + encoder.TakeBytes());
}

// A frame of `colours` colours in random blocks, from the one seeded generator.
Pixels RandomFrame(std::mt19937& random, int colours) {
  Pixels frame(kWidth * kHeight);
  for (auto& pixel : frame)
    pixel = 0xFF000000u | (static_cast<std::uint32_t>(random() % colours) * 0x010305u & 0xFFFFFFu);
  return frame;
}

// `frame` with the pixels of a rectangle turned to `colour`.
Pixels Painted(Pixels frame, int left, int top, int width, int height, std::uint32_t colour) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) frame[y * kWidth + x] = colour;
  return frame;
}

TEST(GifEncoder, EveryFrameIsShownExactlyWithItsDelayAndOnlyTheChangeIsSent) {
  std::mt19937 random(1);
  const Pixels start = RandomFrame(random, 20);
  const std::vector<Pixels> frames{start, Painted(start, 5, 7, 3, 2, 0xFF123456u),
                                   Painted(Painted(start, 5, 7, 3, 2, 0xFF123456u), 30, 20, 4, 4, 0xFFFFFFFFu)};
  const GifMovie movie = Encode(frames, 10, 250);

  EXPECT_EQ(movie.width, kWidth);
  EXPECT_EQ(movie.height, kHeight);
  EXPECT_TRUE(movie.loops);
  ASSERT_EQ(movie.frames.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(movie.frames[i].shown, frames[i]) << "frame " << i;
  EXPECT_EQ(movie.frames[0].delayCs, 10);
  EXPECT_EQ(movie.frames[1].delayCs, 10);
  EXPECT_EQ(movie.frames[2].delayCs, 250);
  const GifFrame& second = movie.frames[1];
  EXPECT_EQ((std::array{second.left, second.top, second.width, second.height}), (std::array{5, 7, 3, 2}));
  const GifFrame& third = movie.frames[2];
  EXPECT_EQ((std::array{third.left, third.top, third.width, third.height}), (std::array{30, 20, 4, 4}));
  for (const GifFrame& frame : movie.frames) EXPECT_EQ(frame.disposal, DISPOSE_DO_NOT);
}

TEST(GifEncoder, AFrameLikeTheOneBeforeKeepsItsPlaceAndDelay) {
  std::mt19937 random(2);
  const Pixels still = RandomFrame(random, 5);
  const GifMovie movie = Encode({still, still, still}, 20, 30);
  ASSERT_EQ(movie.frames.size(), 3u);
  EXPECT_EQ(movie.frames[1].width * movie.frames[1].height, 1);
  EXPECT_EQ(movie.frames[2].shown, still);
  EXPECT_EQ(movie.frames[1].delayCs, 20);
  EXPECT_EQ(movie.frames[2].delayCs, 30);
}

TEST(GifEncoder, ColoursBeyondOnePaletteAreMadeExactByTheNextFrame) {
  // 1200 pixels of 400 colours: colours 0..99 on four pixels each, 100..399 on fewer.
  Pixels many(kWidth * kHeight);
  for (std::size_t i = 0; i < many.size(); ++i)
    many[i] = 0xFF000000u | static_cast<std::uint32_t>(i < 400 ? i % 100 : 100 + (i - 400) % 300);
  const Pixels changed = Painted(many, 0, 0, 2, 2, 0xFFFF0000u);
  const GifMovie movie = Encode({many, changed}, 10, 10);
  ASSERT_EQ(movie.frames.size(), 2u);

  // The first frame: 255 colours exact, the 145 rarest shown in one of those.
  std::set<std::uint32_t> exact, inexact;
  for (std::size_t i = 0; i < many.size(); ++i) (movie.frames[0].shown[i] == many[i] ? exact : inexact).insert(many[i]);
  EXPECT_EQ(exact.size(), 255u);
  EXPECT_EQ(inexact.size(), 145u);
  for (std::size_t i = 0; i < 400; ++i) EXPECT_EQ(movie.frames[0].shown[i], many[i]) << "a frequent colour at " << i;
  for (const std::uint32_t shown : movie.frames[0].shown) EXPECT_TRUE(exact.contains(shown));
  EXPECT_EQ(movie.frames[1].shown, changed);
}

}  // namespace
}  // namespace vestrel
