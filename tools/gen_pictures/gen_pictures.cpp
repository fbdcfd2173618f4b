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

bool checkSpecs(const std::vector<PictureSpec>& pictures) {
    std::map<std::string, std::string> seen;
    for (const PictureSpec& picture : pictures) {
        Canvas probe(1, 1);
        if (!Shapes::draw(picture.shape, probe, {0, 0, 0, 0})) {
            std::string known;
            for (const std::string& name : Shapes::names()) known += " " + name;
            std::fprintf(stderr, "%s: unknown shape '%s' (known:%s)\n", picture.origin.c_str(),
                         picture.shape.c_str(), known.c_str());
            return false;
        }
        auto [previous, added] = seen.emplace(picture.path, picture.origin);
        if (!added) {
            std::fprintf(stderr, "%s: %s is already made by %s\n", picture.origin.c_str(),
                         picture.path.c_str(), previous->second.c_str());
            return false;
        }
    }
    return true;
}

bool drawPicture(const PictureSpec& picture, const std::string& outDir) {
    Canvas canvas(picture.width, picture.height);
    Rgba colour = {picture.colour[0], picture.colour[1], picture.colour[2], picture.colour[3]};
    Shapes::draw(picture.shape, canvas, colour);
    // A frame is hollow, so its label takes the frame's colour; filled shapes get black or white on top.
    Rgba ink = picture.shape == "frame" ? colour
                                        : (colour.isLight() ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255});
    TinyFont::drawCentred(canvas, picture.label, ink);
    return engine::writePng(outDir + "/" + picture.path, canvas.width(), canvas.height(), canvas.pixels());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_pictures OUT_DIR MANIFEST...\n");
        return 2;
    }
    std::string outDir = argv[1];
    std::vector<PictureSpec> pictures;
    for (int i = 2; i < argc; ++i) {
        std::string error;
        if (!readPictureManifest(argv[i], pictures, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    if (!checkSpecs(pictures)) return 1;
    for (const PictureSpec& picture : pictures) {
        if (!drawPicture(picture, outDir)) {
            std::fprintf(stderr, "%s: cannot write %s\n", picture.origin.c_str(), picture.path.c_str());
            return 1;
        }
    }
    return 0;
}
