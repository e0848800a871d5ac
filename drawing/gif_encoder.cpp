/*
 * Turns a series of equally sized pixel buffers into one looping GIF through giflib, gathering the
 * output in memory. AddFrame holds each frame back until the next one or Finish arrives, because a
 * frame's delay is written ahead of its pixels and the last frame's may differ. Encode compares
 * the held frame with the record of what is on display, sends the difference and updates that
 * record. Finish must come last, since it closes the giflib handle the other steps write to.
 */
#include "drawing/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace vestrel {
namespace {

constexpr int kMostColours = 255;  // one index stays for transparency
constexpr std::uint32_t kRgbMask = 0xFFFFFFu;

int AppendBytes(GifFileType* gif, const GifByteType* data, int length) {
  try {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
  } catch (...) {  // nothing may be thrown through giflib; a short write fails the call
    return 0;
  }
}

// Squares the difference of each colour byte and ignores the top byte: 0xFF0000 against 0xFE0002
// gives 1 + 0 + 4 = 5. The largest sum, 3 * 255 * 255 = 195075, fits an int.
int SquaredDistance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (const int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

struct Rect {
  int left, top, right, bottom;  // right and bottom past the last pixel
  // Testing the width is enough, because every pixel added to the box in Encode widens both axes
  // together.
  bool Empty() const { return right <= left; }
};

}  // namespace

GifEncoder::GifEncoder(int width, int height, int delayCs)
    : width_(width), height_(height), delayCs_(delayCs), shown_(static_cast<std::size_t>(width) * height) {
  int error = 0;
  // giflib keeps the address of bytes_ as its user data, so this object must stay where it was
  // built.
  gif_ = EGifOpen(&bytes_, AppendBytes, &error);
  if (gif_ == nullptr) throw std::runtime_error(std::string("GIF: ") + GifErrorString(error));
  EGifSetGifVersion(gif_, true);  // the frame delays and transparency need GIF89a
  Check(EGifPutScreenDesc(gif_, width, height, 8, 0, nullptr), "screen");
  // The browsers' extension for looping: loop for ever.
  static const GifByteType kNetscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kForever[] = {1, 0, 0};
  Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE), "loop");
  Check(EGifPutExtensionBlock(gif_, sizeof kNetscape, kNetscape), "loop");
  Check(EGifPutExtensionBlock(gif_, sizeof kForever, kForever), "loop");
  Check(EGifPutExtensionTrailer(gif_), "loop");
}

// Closes the handle only when Finish was not reached. bytes_ still exists here, so giflib can
// write its closing bytes.
GifEncoder::~GifEncoder() {
  if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
}

void GifEncoder::Check(int status, const char* what) const {
  if (status != GIF_OK) throw std::runtime_error(std::string("GIF ") + what + ": " + GifErrorString(gif_->Error));
}

void GifEncoder::AddFrame(std::span<const std::uint32_t> pixels) {
  // Encode uses one index for both pending_ and shown_, so their sizes must agree.
  if (pixels.size() != shown_.size()) throw std::invalid_argument("GIF frame of another size");
  if (!pending_.empty()) Encode(delayCs_);
  pending_.assign(pixels.begin(), pixels.end());
}

void GifEncoder::Finish(int lastDelayCs) {
  if (!pending_.empty()) Encode(lastDelayCs);
  pending_.clear();
  int error = 0;
  const int status = EGifCloseFile(gif_, &error);
  // Cleared before the status is checked, so that the destructor does not close the handle again
  // when this throws.
  gif_ = nullptr;
  if (status != GIF_OK) throw std::runtime_error(std::string("GIF end: ") + GifErrorString(error));
}

// Leaves an empty string in the same object, to which giflib goes on appending.
std::string GifEncoder::TakeBytes() { return std::exchange(bytes_, std::string()); }

void GifEncoder::Encode(int delayCs) {
  const auto at = [this](int x, int y) { return static_cast<std::size_t>(y) * width_ + x; };
  // Before the first frame every pixel counts as different, whatever shown_ holds. The mask keeps
  // the alpha byte out of the comparison.
  const auto differs = [&](std::size_t i) { return !anyShown_ || ((shown_[i] ^ pending_[i]) & kRgbMask) != 0; };

  // What must be sent: the rectangle round the differing pixels, and their colours by frequency.
  Rect box{width_, height_, 0, 0};
  std::unordered_map<std::uint32_t, int> counts;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (const std::size_t i = at(x, y); differs(i)) {
        // The box starts inside out, so the first differing pixel sets all four sides: (3, 5)
        // gives {3, 5, 4, 6}.
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
        ++counts[pending_[i] & kRgbMask];
      }
  if (box.Empty()) box = {0, 0, 1, 1};  // nothing changed: one transparent pixel keeps the frame and its delay

  std::vector<std::pair<int, std::uint32_t>> byCount;
  for (const auto& [colour, count] : counts) byCount.emplace_back(-count, colour);
  std::sort(byCount.begin(), byCount.end());  // most frequent first, then by colour: the same file every time
  if (byCount.size() > kMostColours) byCount.resize(kMostColours);

  const int used = static_cast<int>(byCount.size()) + 1;
  // GIF palettes have a power of two entries: 5 colours and the transparent one make 6, so the
  // table gets 8.
  int tableSize = 2;
  while (tableSize < used) tableSize *= 2;
  std::vector<GifColorType> table(static_cast<std::size_t>(tableSize), GifColorType{0, 0, 0});
  std::unordered_map<std::uint32_t, GifPixelType> indexOf;
  for (std::size_t k = 0; k < byCount.size(); ++k) {
    const std::uint32_t c = byCount[k].second;
    table[k] =
        GifColorType{static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8), static_cast<GifByteType>(c)};
    indexOf.emplace(c, static_cast<GifPixelType>(k));
  }
  const auto transparent = static_cast<GifPixelType>(byCount.size());
  // Needs at least one palette colour. On a tie the lower index wins, which is the more frequent
  // colour.
  const auto nearest = [&](std::uint32_t colour) {
    std::size_t best = 0;
    for (std::size_t k = 1; k < byCount.size(); ++k)
      if (SquaredDistance(byCount[k].second, colour) < SquaredDistance(byCount[best].second, colour)) best = k;
    return static_cast<GifPixelType>(best);
  };

  GraphicsControlBlock control{};
  // Earlier frames must stay on display, since the transparent pixels rely on what lies beneath
  // them.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = delayCs;
  control.TransparentColor = transparent;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension), "frame delay");

  ColorMapObject* map = GifMakeMapObject(tableSize, table.data());
  if (map == nullptr) throw std::bad_alloc();
  const int status = EGifPutImageDesc(gif_, box.left, box.top, box.right - box.left, box.bottom - box.top, false, map);
  // giflib has made its own copy of the map by now. Freeing ours before the check avoids a leak
  // when Check throws.
  GifFreeMapObject(map);
  Check(status, "frame");

  std::vector<GifPixelType> line(static_cast<std::size_t>(box.right - box.left));
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const std::size_t i = at(x, y);
      GifPixelType& index = line[static_cast<std::size_t>(x - box.left)];
      if (!differs(i) || byCount.empty()) {
        index = transparent;
        continue;
      }
      const auto found = indexOf.find(pending_[i] & kRgbMask);
      index = found != indexOf.end() ? found->second : nearest(pending_[i]);
      // Records the colour sent, not the one wanted. Otherwise an approximated pixel would count
      // as correct and would not be sent again.
      shown_[i] = byCount[index].second;
    }
    Check(EGifPutLine(gif_, line.data(), static_cast<int>(line.size())), "frame");
  }
  anyShown_ = true;
  ++frames_;
}

}  // namespace vestrel
