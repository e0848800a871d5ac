#pragma once
// Decodes an animated GIF as a viewer shows it, with giflib's own decoder:
// each frame drawn over what the frames before it left, its transparent
// pixels keeping what was there.

#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace vestrel {

struct GifFrame {
  int delayCs = 0;
  int left = 0, top = 0, width = 0, height = 0;  // the rectangle the frame sends
  int disposal = 0;
  std::vector<std::uint32_t> shown;  // the whole picture after the frame, 0xffRRGGBB row by row
};

struct GifMovie {
  int width = 0, height = 0;
  bool loops = false;  // carries the looping extension
  std::vector<GifFrame> frames;

  std::uint32_t Pixel(std::size_t frame, int x, int y) const {
    return frames[frame].shown[static_cast<std::size_t>(y) * width + x];
  }
};

inline GifMovie DecodeGif(const std::string& bytes) {
  struct Reader {
    const std::string* bytes;
    std::size_t at = 0;
  } reader{&bytes};
  const auto read = [](GifFileType* gif, GifByteType* into, int length) {
    auto* r = static_cast<Reader*>(gif->UserData);
    const std::size_t n = std::min(static_cast<std::size_t>(length), r->bytes->size() - r->at);
    std::memcpy(into, r->bytes->data() + r->at, n);
    r->at += n;
    return static_cast<int>(n);
  };
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, read, &error);
  if (gif == nullptr) throw std::runtime_error(GifErrorString(error));
  if (DGifSlurp(gif) != GIF_OK) {
    const std::string what = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    throw std::runtime_error(what);
  }
  GifMovie movie{gif->SWidth, gif->SHeight, false, {}};
  // The looping extension comes before the first frame, so giflib files it with that frame.
  if (gif->ImageCount > 0)
    for (int e = 0; e < gif->SavedImages[0].ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = gif->SavedImages[0].ExtensionBlocks[e];
      movie.loops |= block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                     std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0;
    }
  std::vector<std::uint32_t> canvas(static_cast<std::size_t>(movie.width) * movie.height, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[y * d.Width + x];
        if (index == control.TransparentColor) continue;
        const GifColorType c = map->Colors[index];
        canvas[static_cast<std::size_t>(d.Top + y) * movie.width + d.Left + x] =
            0xFF000000u | static_cast<std::uint32_t>(c.Red) << 16 | static_cast<std::uint32_t>(c.Green) << 8 | c.Blue;
      }
    movie.frames.push_back({control.DelayTime, d.Left, d.Top, d.Width, d.Height, control.DisposalMode, canvas});
  }
  DGifCloseFile(gif, &error);
  return movie;
}

}  // namespace vestrel
