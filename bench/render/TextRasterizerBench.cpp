// The two text rasterizers side by side: SDL_ttf (FreeType, the desktop build's)
// and stb_truetype (the browser build's), on the game's own texts and sizes.
//
//   build/bench/tumble_bench --benchmark_filter=TextRasterizer
//
// With TUMBLE_TEXT_COMPARE=file.png the first run also writes the texts drawn by
// both, SDL_ttf above stb_truetype, white on black, to compare the glyphs by eye.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"

namespace {

struct Sample {
    const char* text;
    int pixelSize;
    bool bold;
    int wrapWidth;
};

// Texts of the game's panels at their sizes on a 1170 x 2532 phone screen.
const Sample SAMPLES[] = {
    {"STAGE 12 CLEAR!", 170, true, 1100},
    {"COMPLETE 100%", 60, true, 900},
    {"NEXT  \u25b6", 110, true, 700},
    {"Draw a shape. Watch it tumble.", 62, false, 1000},
    {"x25   STAGE 7   \u21bb \u2605", 80, true, 1100},
};

std::unique_ptr<engine::TextRasterizer> Make(int which) {
    return which == 0 ? engine::CreateTtfTextRasterizer() : engine::CreateStbTextRasterizer();
}

engine::TextImageRequest Request(const Sample& s) {
    engine::TextImageRequest r;
    r.text = s.text;
    r.pixelSize = s.pixelSize;
    r.bold = s.bold;
    r.wrapWidth = s.wrapWidth;
    r.horizontalAlign = 1;
    return r;
}

void WriteComparison(const char* path) {
    std::vector<std::shared_ptr<engine::Texture2D>> images[2];
    int width = 0, height = 0;
    for (int which = 0; which < 2; ++which) {
        auto rasterizer = Make(which);
        for (const Sample& s : SAMPLES) {
            auto image = rasterizer ? rasterizer->Render(Request(s)) : nullptr;
            images[which].push_back(image);
            if (image) width = std::max(width, image->Width() * 2 + 20);
        }
    }
    for (size_t i = 0; i < std::size(SAMPLES); ++i) {
        int h = 0;
        for (int which = 0; which < 2; ++which)
            if (images[which][i]) h = std::max(h, images[which][i]->Height());
        height += h + 10;
    }
    engine::Texture2D sheet(width, height);
    auto& out = sheet.MutablePixels();
    for (size_t p = 3; p < out.size(); p += 4) out[p] = 255; // opaque black
    // Rows of the sheet from its top: SDL_ttf on the left, stb_truetype on the right.
    int top = 0;
    for (size_t i = 0; i < std::size(SAMPLES); ++i) {
        int rowHeight = 0;
        for (int which = 0; which < 2; ++which) {
            const auto& image = images[which][i];
            if (!image) continue;
            rowHeight = std::max(rowHeight, image->Height());
            int left = which * (width / 2);
            const auto& px = image->Pixels();
            for (int y = 0; y < image->Height(); ++y)
                for (int x = 0; x < image->Width() && left + x < width; ++x) {
                    // Both images list their bottom row first, as the sheet does.
                    int sy = height - 1 - (top + (image->Height() - 1 - y));
                    std::uint8_t a = px[(static_cast<size_t>(y) * image->Width() + x) * 4 + 3];
                    std::uint8_t* d = &out[(static_cast<size_t>(sy) * width + left + x) * 4];
                    d[0] = d[1] = d[2] = a;
                }
        }
        top += rowHeight + 10;
    }
    std::string why;
    if (!sheet.EncodeToPngFile(path, why)) std::fprintf(stderr, "%s\n", why.c_str());
}

void BM_TextRasterizer(benchmark::State& state) {
    static bool isCompared = false;
    if (!isCompared) {
        isCompared = true;
        if (const char* path = std::getenv("TUMBLE_TEXT_COMPARE")) WriteComparison(path);
    }
    auto rasterizer = Make(static_cast<int>(state.range(0)));
    if (!rasterizer) {
        state.SkipWithError("this build has no such rasterizer");
        return;
    }
    size_t pixels = 0;
    for (auto _ : state) {
        for (const Sample& s : SAMPLES) {
            auto image = rasterizer->Render(Request(s));
            pixels += image ? static_cast<size_t>(image->Width()) * static_cast<size_t>(image->Height()) : 0;
            benchmark::DoNotOptimize(image);
        }
    }
    state.SetLabel(state.range(0) == 0 ? "SDL_ttf" : "stb_truetype");
    state.counters["texts_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * std::size(SAMPLES)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextRasterizer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
