// gen_pictures: draws the placeholder pictures the content names, from text manifests.
//
//   gen_pictures OUT_DIR MANIFEST...
//
// Each manifest line "path WxH shape r,g,b[,a] [label]" becomes the PNG OUT_DIR/path
// (tools/pictures/README.md describes the format). Every line is checked before anything is written; a bad
// line, an unknown shape or a path named twice fails the run with "file:line: reason".

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "canvas.h"
#include "engine/render/png_writer.h"
#include "picture_spec.h"
#include "shapes.h"
#include "tiny_font.h"

namespace {

bool checkSpecs(const std::vector<PictureSpec>& specs) {
    std::map<std::string, std::string> seen;
    for (const PictureSpec& spec : specs) {
        Canvas probe(1, 1);
        if (!Shapes::draw(spec.shape, probe, {0, 0, 0, 0})) {
            std::string known;
            for (const std::string& name : Shapes::names()) known += " " + name;
            std::fprintf(stderr, "%s: unknown shape '%s' (known:%s)\n", spec.origin.c_str(),
                         spec.shape.c_str(), known.c_str());
            return false;
        }
        auto [previous, added] = seen.emplace(spec.path, spec.origin);
        if (!added) {
            std::fprintf(stderr, "%s: %s is already made by %s\n", spec.origin.c_str(), spec.path.c_str(),
                         previous->second.c_str());
            return false;
        }
    }
    return true;
}

bool drawPicture(const PictureSpec& spec, const std::string& outDir) {
    Canvas canvas(spec.width, spec.height);
    Rgba colour = {spec.colour[0], spec.colour[1], spec.colour[2], spec.colour[3]};
    Shapes::draw(spec.shape, canvas, colour);
    // A frame is hollow, so its label takes the frame's colour; filled shapes get black or white on top.
    Rgba ink =
        spec.shape == "frame" ? colour : (colour.isLight() ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255});
    TinyFont::drawCentred(canvas, spec.label, ink);
    return engine::writePng(outDir + "/" + spec.path, canvas.width(), canvas.height(), canvas.pixels());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_pictures OUT_DIR MANIFEST...\n");
        return 2;
    }
    std::string outDir = argv[1];
    std::vector<PictureSpec> specs;
    for (int i = 2; i < argc; ++i) {
        std::string error;
        if (!readPictureManifest(argv[i], specs, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    if (!checkSpecs(specs)) return 1;
    for (const PictureSpec& spec : specs) {
        if (!drawPicture(spec, outDir)) {
            std::fprintf(stderr, "%s: cannot write %s\n", spec.origin.c_str(), spec.path.c_str());
            return 1;
        }
    }
    return 0;
}
