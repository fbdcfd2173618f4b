// The software renderer: blending, transforms, text, clips and render textures, and a small fixed scene
// against its reference picture.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/director.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/image.h"
#include "engine/render/clipping_node.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_texture.h"
#include "engine/render/software_renderer.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture_2d.h"
#include "engine/scene/texture_cache.h"
#include "engine/testing/engine_fixture.h"

using namespace engine;
using engine::testing::step;

namespace {

struct Pixel {
    int r, g, b, a;
};

class SoftwareRendererTest : public engine::testing::EngineFixture {
protected:
    engine::testing::EngineTestOptions options() const override {
        engine::testing::EngineTestOptions screen;
        screen.frameSize = Size(128.0f, 128.0f);
        screen.designSize = Size(64.0f, 64.0f);  // two pixels per point
        return screen;
    }

    void SetUp() override {
        EngineFixture::SetUp();
        addQuadrants("quadrants.png");
        addDisc("disc.png");
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->setCaptureEnabled(true);
        step(1);
    }

    static void addPicture(const std::string& path, int width, int height,
                           const std::vector<unsigned char>& rgba) {
        std::vector<unsigned char> png = encodePng(width, height, rgba.data());
        Data data;
        data.copy(png.data(), png.size());
        FileUtils::getInstance()->addMemoryFile(path, data);
    }

    // 8 x 8: top-left red, top-right green, bottom-left blue, bottom-right white, all opaque.
    static void addQuadrants(const std::string& path) {
        std::vector<unsigned char> rgba;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                bool right = x >= 4, bottom = y >= 4;
                unsigned char r = (!right && !bottom) || (right && bottom) ? 255 : 0;
                unsigned char g = (right && !bottom) || (right && bottom) ? 255 : 0;
                unsigned char b = bottom ? 255 : 0;
                rgba.insert(rgba.end(), {r, g, b, 255});
            }
        }
        addPicture(path, 8, 8, rgba);
    }

    // 16 x 16: an opaque white disc on transparent.
    static void addDisc(const std::string& path) {
        std::vector<unsigned char> rgba;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                float dx = x + 0.5f - 8.0f, dy = y + 0.5f - 8.0f;
                unsigned char a = dx * dx + dy * dy <= 49.0f ? 255 : 0;
                rgba.insert(rgba.end(), {255, 255, 255, a});
            }
        }
        addPicture(path, 16, 16, rgba);
    }

    std::vector<unsigned char> renderFrame() {
        step(1);
        return renderer.render(Director::getInstance()->getLastFrameDrawList());
    }

    // Pixel (x, y) of a 128 x 128 frame, y from the top.
    static Pixel at(const std::vector<unsigned char>& frame, int x, int y) {
        const unsigned char* p = &frame[(static_cast<size_t>(y) * 128 + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    static void expectNear(const Pixel& pixel, const Pixel& expected, int tolerance = 2) {
        EXPECT_NEAR(pixel.r, expected.r, tolerance);
        EXPECT_NEAR(pixel.g, expected.g, tolerance);
        EXPECT_NEAR(pixel.b, expected.b, tolerance);
        EXPECT_NEAR(pixel.a, expected.a, tolerance);
    }

    Scene* scene = nullptr;
    SoftwareRenderer renderer;
};

// The scene the reference picture shows: a backdrop, a plain and a rotated, skewed, mirrored sprite, text
// with an outline, a darkening with an inverted hole, and a render texture shown by a sprite.
void buildFixedScene(Scene* scene) {
    scene->addChild(LayerColor::create(Color4B(30, 40, 90, 255), 64.0f, 64.0f));

    Sprite* plain = Sprite::create("quadrants.png");
    plain->setPosition(8.0f, 56.0f);
    scene->addChild(plain);

    Sprite* turned = Sprite::create("quadrants.png");
    turned->setPosition(24.0f, 52.0f);
    turned->setRotation(30.0f);
    turned->setScale(-1.5f, 1.5f);
    turned->setSkewX(10.0f);
    turned->setOpacity(200);
    scene->addChild(turned);

    Label* text = Label::createWithTTF("Hi!", "", 12.0f);
    text->setTextColor(Color4B(255, 220, 0, 255));
    text->enableOutline(Color4B(0, 0, 0, 255), 1);
    text->setPosition(48.0f, 52.0f);
    scene->addChild(text);

    // Darkening everywhere but a round hole around (20, 20).
    Sprite* hole = Sprite::create("disc.png");
    hole->setPosition(20.0f, 20.0f);
    ClippingNode* mask = ClippingNode::create(hole);
    mask->setInverted(true);
    mask->setAlphaThreshold(0.0f);
    LayerColor* dark = LayerColor::create(Color4B(0, 0, 0, 255), 40.0f, 40.0f);
    dark->setOpacity(150);
    mask->addChild(dark);
    Sprite* underHole = Sprite::create("quadrants.png");
    underHole->setPosition(20.0f, 20.0f);
    underHole->setScale(2.0f);
    scene->addChild(underHole);
    scene->addChild(mask);

    // A render texture of a tinted sprite, shown upright by a flipped sprite.
    RenderTexture* target = RenderTexture::create(16, 16);
    target->retain();
    Sprite* content = Sprite::create("quadrants.png");
    content->setPosition(8.0f, 8.0f);
    content->setScale(2.0f);
    content->setColor(Color3B(255, 128, 128));
    target->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    content->visit();
    target->end();
    Sprite* shown = Sprite::createWithTexture(target->getTexture());
    shown->setFlippedY(true);
    shown->setPosition(50.0f, 20.0f);
    scene->addChild(shown);
    target->release();
}

}  // namespace

TEST_F(SoftwareRendererTest, SpritesKeepOrientationThroughFlipsAndAlphaBlendsOver) {
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 64.0f, 64.0f));
    Sprite* upright = Sprite::create("quadrants.png");
    upright->setAnchorPoint(Vec2::ZERO);
    upright->setPosition(0.0f, 56.0f);  // the top-left 16 x 16 pixels
    scene->addChild(upright);
    Sprite* mirrored = Sprite::create("quadrants.png");
    mirrored->setAnchorPoint(Vec2::ZERO);
    mirrored->setPosition(16.0f, 56.0f);
    mirrored->setFlippedX(true);
    scene->addChild(mirrored);
    LayerColor* glass = LayerColor::create(Color4B(255, 0, 0, 255), 8.0f, 8.0f);
    glass->setOpacity(128);
    scene->addChild(glass);  // bottom-left 16 x 16 pixels, half red over blue

    std::vector<unsigned char> frame = renderFrame();
    expectNear(at(frame, 3, 3), {255, 0, 0, 255});   // red top-left
    expectNear(at(frame, 12, 3), {0, 255, 0, 255});  // green top-right
    expectNear(at(frame, 3, 12), {0, 0, 255, 255});  // blue bottom-left
    expectNear(at(frame, 12, 12), {255, 255, 255, 255});
    expectNear(at(frame, 35, 3), {0, 255, 0, 255});  // mirrored: green on the left
    expectNear(at(frame, 44, 3), {255, 0, 0, 255});
    expectNear(at(frame, 4, 124), {128, 0, 127, 255});  // 0.5 red over blue
    expectNear(at(frame, 60, 60), {0, 0, 255, 255});
}

TEST_F(SoftwareRendererTest, MissingPicturesAndHiddenNodesDrawNothing) {
    Sprite* sprite = Sprite::create("quadrants.png");
    sprite->setPosition(32.0f, 32.0f);
    scene->addChild(sprite);
    sprite->setVisible(false);
    step(1);
    DrawList list = Director::getInstance()->getLastFrameDrawList();
    DrawCommand ghost;
    ghost.kind = DrawCommandKind::SPRITE;
    ghost.texture.source = Texture2D::Source::FILE;
    ghost.texture.name = "nowhere.png";
    ghost.contentSize = Size(64.0f, 64.0f);
    ghost.quadRect = Rect(0.0f, 0.0f, 64.0f, 64.0f);
    ghost.textureRect = Rect(0.0f, 0.0f, 8.0f, 8.0f);
    list.commands.push_back(ghost);
    std::vector<unsigned char> frame = renderer.render(list);
    for (int y = 0; y < 128; y += 7) {
        for (int x = 0; x < 128; x += 7) expectNear(at(frame, x, y), {0, 0, 0, 255}, 0);
    }
}

TEST_F(SoftwareRendererTest, TextIsDrawnInItsColourWithItsOutline) {
    Label* text = Label::createWithTTF("IIII", "", 20.0f);
    text->setTextColor(Color4B(255, 255, 0, 255));
    text->enableOutline(Color4B(255, 0, 0, 255), 2);
    text->setPosition(32.0f, 32.0f);
    scene->addChild(text);
    std::vector<unsigned char> frame = renderFrame();
    int yellow = 0, red = 0, left = 128, right = -1;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            Pixel p = at(frame, x, y);
            if (p.r > 200 && p.g > 200 && p.b < 50) ++yellow;
            if (p.r > 200 && p.g < 50 && p.b < 50) ++red;
            if (p.r > 100) left = std::min(left, x), right = std::max(right, x);
        }
    }
    EXPECT_GT(yellow, 40);
    EXPECT_GT(red, 40);
    // Real glyphs are narrower than the measured size: the text stays centred on the label's anchor.
    EXPECT_NEAR((left + right) / 2.0f, 64.0f, 2.0f);
}

TEST_F(SoftwareRendererTest, RenderTexturePicturesAreStoredBottomUp) {
    RenderTexture* target = RenderTexture::create(16, 16);
    scene->addChild(target);  // its own sprite is flipped, so it shows the picture upright
    target->setPosition(0.0f, 48.0f);
    Sprite* content = Sprite::create("quadrants.png");
    content->setAnchorPoint(Vec2::ZERO);
    content->setScale(2.0f);
    target->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    content->visit();
    target->end();
    Sprite* raw = Sprite::createWithTexture(target->getTexture());  // not flipped: upside down
    raw->setAnchorPoint(Vec2::ZERO);
    raw->setPosition(32.0f, 48.0f);
    scene->addChild(raw);
    std::vector<unsigned char> frame = renderFrame();
    // The content is 16 x 16 points in a 16-pixel texture (one pixel per point), drawn at two pixels per
    // point.
    expectNear(at(frame, 4, 4), {255, 0, 0, 255});
    expectNear(at(frame, 4, 28), {0, 0, 255, 255});
    expectNear(at(frame, 68, 4), {0, 0, 255, 255});
    expectNear(at(frame, 68, 28), {255, 0, 0, 255});
}

TEST_F(SoftwareRendererTest, FixedSceneMatchesItsReferencePicture) {
    buildFixedScene(scene);
    std::vector<unsigned char> frame = renderFrame();
    // The hole shows the sprite under it untouched; outside it the darkening covers it.
    expectNear(at(frame, 36, 84), {255, 0, 0, 255});
    expectNear(at(frame, 4, 124), {12, 16, 37, 255}, 3);

    std::string reference = std::string(IDLE_TEST_FIXTURES_DIR) + "/render/fixed_scene.png";
    if (std::getenv("IDLE_UPDATE_RENDER_REFERENCE")) {
        ASSERT_TRUE(writePng(reference, 128, 128, frame.data()));
        GTEST_SKIP() << "reference written to " << reference;
    }
    Image* expected = Image::create();
    ASSERT_TRUE(expected->initWithImageFile(reference));
    ASSERT_EQ(expected->getWidth(), 128);
    ASSERT_EQ(expected->getHeight(), 128);
    // Glyph edges may move a little between FreeType builds: a few pixels may differ more than the tolerance.
    int differing = 0;
    for (size_t i = 0; i < frame.size(); i += 4) {
        for (int c = 0; c < 4; ++c) {
            if (std::abs(int(frame[i + c]) - int(expected->getData()[i + c])) > 6) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_LE(differing, 40) << "write the frame with IDLE_UPDATE_RENDER_REFERENCE=1 to inspect it";
}

TEST_F(SoftwareRendererTest, ExtremeTransformsDrawWhatFitsAndNeverFail) {
    struct Case {
        const char* name;
        float scale;
        Vec2 position;
    };
    const Case cases[] = {
        {"huge", 1e20f, Vec2(32.0f, 32.0f)},      {"far", 1.0f, Vec2(-1e30f, 1e30f)},
        {"nan", 1.0f, Vec2(NAN, 32.0f)},          {"flat", 0.0f, Vec2(32.0f, 32.0f)},
        {"covering", 200.0f, Vec2(32.0f, 32.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        Sprite* sprite = Sprite::create("quadrants.png");
        sprite->setScale(c.scale);
        sprite->setPosition(c.position);
        scene->addChild(sprite);
        Label* text = Label::createWithTTF("Big", "", 40.0f);
        text->setScale(c.scale);
        text->setPosition(c.position);
        scene->addChild(text);
        std::vector<unsigned char> frame = renderFrame();
        EXPECT_EQ(frame.size(), 128u * 128u * 4u);
    }
    // Scaled 20 times about its centre the picture covers the screen, red over the top-left quarter.
    scene->removeAllChildren();
    Sprite* cover = Sprite::create("quadrants.png");
    cover->setScale(20.0f);
    cover->setPosition(32.0f, 32.0f);
    scene->addChild(cover);
    std::vector<unsigned char> frame = renderFrame();
    expectNear(at(frame, 10, 10), {255, 0, 0, 255});
    expectNear(at(frame, 118, 118), {255, 255, 255, 255});
}

TEST_F(SoftwareRendererTest, ClipsLetThroughWhatTheirStencilOrRectangleCovers) {
    // A white backdrop clipped three ways: by a transparent-cornered stencil at threshold 1 (its whole
    // square), by the same stencil at threshold 0.5 (its disc only), and by a rectangle.
    auto clipped = [this](float threshold) {
        Sprite* disc = Sprite::create("disc.png");  // 16 x 16 points, the disc 7 points in radius
        disc->setPosition(32.0f, 32.0f);
        ClippingNode* clipper = ClippingNode::create(disc);
        clipper->setAlphaThreshold(threshold);
        clipper->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 64.0f, 64.0f));
        scene->removeAllChildren();
        scene->addChild(clipper);
        return renderFrame();
    };
    std::vector<unsigned char> square = clipped(1.0f);
    expectNear(at(square, 64, 64), {255, 255, 255, 255});
    expectNear(at(square, 49, 49), {255, 255, 255, 255});  // a corner of the square, outside the disc
    expectNear(at(square, 40, 64), {0, 0, 0, 255});        // outside the square
    std::vector<unsigned char> disc = clipped(0.5f);
    expectNear(at(disc, 64, 64), {255, 255, 255, 255});
    expectNear(at(disc, 49, 49), {0, 0, 0, 255});

    DrawList list;
    list.size = Size(64.0f, 64.0f);
    list.pixelsWide = list.pixelsHigh = 128;
    DrawCommand fill;
    fill.kind = DrawCommandKind::COLOR_RECT;
    fill.contentSize = Size(64.0f, 64.0f);
    fill.clips = {0};
    DrawClip rectangle;
    rectangle.rect = Rect(0.0f, 32.0f, 32.0f, 32.0f);  // the top-left quarter
    list.clips.push_back(rectangle);
    list.commands.push_back(fill);
    std::vector<unsigned char> frame = renderer.render(list);
    expectNear(at(frame, 10, 10), {255, 255, 255, 255});
    expectNear(at(frame, 100, 10), {0, 0, 0, 0});
    expectNear(at(frame, 10, 100), {0, 0, 0, 0});
}

namespace {

// A 64 x 64 point list drawn at two pixels per point, black behind.
DrawList blankList() {
    DrawList list;
    list.size = Size(64.0f, 64.0f);
    list.pixelsWide = list.pixelsHigh = 128;
    list.cleared = true;
    list.clearColor = Color4F(0.0f, 0.0f, 0.0f, 1.0f);
    return list;
}

DrawCommand commandOf(DrawCommandKind kind, const Color3B& colour = Color3B::WHITE) {
    DrawCommand command;
    command.kind = kind;
    command.color = colour;
    return command;
}

DrawTexture fileTexture(const std::string& name) {
    DrawTexture texture;
    texture.source = Texture2D::Source::FILE;
    texture.name = name;
    return texture;
}

}  // namespace

TEST_F(SoftwareRendererTest, EveryDrawKindFillsItsGeometryOnly) {
    struct Case {
        const char* name;
        DrawCommand command;
        Vec2 inside;  // frame pixels, y from the top
        Pixel expected;
        Vec2 outside;
    };
    std::vector<Case> cases;

    DrawCommand triangle = commandOf(DrawCommandKind::SHAPE, Color3B(0, 255, 0));
    triangle.points = {Vec2(0.0f, 0.0f), Vec2(32.0f, 0.0f), Vec2(0.0f, 32.0f)};  // the bottom-left corner
    cases.push_back({"shape", triangle, Vec2(10.0f, 118.0f), {0, 255, 0, 255}, Vec2(60.0f, 70.0f)});

    DrawCommand turned = commandOf(DrawCommandKind::COLOR_RECT, Color3B(255, 0, 0));
    turned.contentSize = Size(20.0f, 20.0f);
    turned.transform = Mat4::createTranslation(32.0f, 18.0f, 0.0f);
    turned.transform.rotateZ(static_cast<float>(M_PI / 4.0));  // a diamond standing on (32, 18)
    cases.push_back({"turned rectangle", turned, Vec2(64.0f, 60.0f), {255, 0, 0, 255}, Vec2(40.0f, 92.0f)});

    DrawCommand dots = commandOf(DrawCommandKind::PARTICLES, Color3B(0, 0, 255));
    dots.points = {Vec2(10.0f, 54.0f), Vec2(54.0f, 54.0f)};
    dots.pointSize = 6.0f;
    cases.push_back({"particles", dots, Vec2(108.0f, 20.0f), {0, 0, 255, 255}, Vec2(64.0f, 20.0f)});

    DrawCommand trail = commandOf(DrawCommandKind::STREAK, Color3B(255, 255, 0));
    trail.points = {Vec2(4.0f, 32.0f), Vec2(34.0f, 32.0f), Vec2(60.0f, 32.0f)};
    trail.pointSize = 8.0f;
    // Fading from the oldest point to the head: at 58 points 0.96 of the way, half way along half.
    cases.push_back({"streak head", trail, Vec2(116.0f, 64.0f), {245, 245, 0, 255}, Vec2(116.0f, 90.0f)});
    cases.push_back({"streak middle", trail, Vec2(68.0f, 64.0f), {128, 128, 0, 255}, Vec2(68.0f, 40.0f)});

    // The quadrants picture on a mesh quad over the top-right quarter, tinted by its vertices.
    DrawCommand mesh = commandOf(DrawCommandKind::MESH);
    mesh.texture = fileTexture("quadrants.png");
    const Vec2 corners[4] = {Vec2(32.0f, 32.0f), Vec2(64.0f, 32.0f), Vec2(32.0f, 64.0f), Vec2(64.0f, 64.0f)};
    const Tex2F texels[4] = {Tex2F(0.0f, 1.0f), Tex2F(1.0f, 1.0f), Tex2F(0.0f, 0.0f), Tex2F(1.0f, 0.0f)};
    for (int k = 0; k < 4; ++k) {
        MeshVertex vertex;
        vertex.position = Vec3(corners[k].x, corners[k].y, 0.0f);
        vertex.texCoords = texels[k];
        vertex.color = Color4B(255, 255, 255, 128);
        mesh.mesh.vertices.push_back(vertex);
    }
    mesh.mesh.indices = {0, 1, 2, 1, 3, 2};
    cases.push_back({"mesh", mesh, Vec2(76.0f, 12.0f), {128, 0, 0, 255}, Vec2(40.0f, 40.0f)});
    // The diagonal the two triangles share (x + y = 96 points) shows no seam.
    cases.push_back({"mesh diagonal", mesh, Vec2(80.0f, 16.0f), {128, 0, 0, 255}, Vec2(40.0f, 40.0f)});

    DrawCommand tinted = commandOf(DrawCommandKind::SPRITE, Color3B(255, 128, 0));
    tinted.texture = fileTexture("quadrants.png");
    tinted.textureRect = Rect(0.0f, 0.0f, 8.0f, 8.0f);
    tinted.quadRect = Rect(0.0f, 0.0f, 32.0f, 32.0f);
    tinted.contentSize = Size(32.0f, 32.0f);
    // The white quadrant (bottom-right of the picture) lands on the bottom-right of the bottom-left quarter.
    cases.push_back({"tinted sprite", tinted, Vec2(48.0f, 112.0f), {255, 128, 0, 255}, Vec2(80.0f, 112.0f)});

    // A one-colour picture (half-transparent white) stretched, tinted green at half opacity: drawn as a fill.
    std::vector<unsigned char> half(64, 255);
    for (size_t i = 3; i < half.size(); i += 4) half[i] = 128;
    addPicture("half.png", 4, 4, half);
    DrawCommand stretched = commandOf(DrawCommandKind::SPRITE, Color3B(0, 255, 0));
    stretched.opacity = 128;
    stretched.texture = fileTexture("half.png");
    stretched.textureRect = Rect(0.0f, 0.0f, 4.0f, 4.0f);
    stretched.quadRect = Rect(0.0f, 0.0f, 32.0f, 64.0f);
    cases.push_back(
        {"one-colour picture", stretched, Vec2(20.0f, 64.0f), {0, 64, 0, 255}, Vec2(80.0f, 64.0f)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list = blankList();
        list.commands.push_back(c.command);
        std::vector<unsigned char> frame = renderer.render(list);
        expectNear(at(frame, int(c.inside.x), int(c.inside.y)), c.expected, 4);
        expectNear(at(frame, int(c.outside.x), int(c.outside.y)), {0, 0, 0, 255}, 0);
    }
}

TEST_F(SoftwareRendererTest, KeptPicturesFollowWhatEachFrameShows) {
    Sprite* turned = Sprite::create("quadrants.png");
    turned->setPosition(16.0f, 48.0f);
    turned->setRotation(30.0f);
    turned->setScale(2.0f);
    scene->addChild(turned);
    Label* text = Label::createWithTTF("IIII", "", 20.0f);
    text->setPosition(40.0f, 16.0f);
    scene->addChild(text);
    auto lit = [](const std::vector<unsigned char>& frame, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) count += at(frame, x, y).r > 100 ? 1 : 0;
        }
        return count;
    };

    // Still for three frames: the first draws directly, the later ones from the kept resampling.
    std::vector<unsigned char> first = renderFrame();
    std::vector<unsigned char> second = renderFrame();
    std::vector<unsigned char> third = renderFrame();
    int largest = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        largest = std::max({largest, std::abs(first[i] - second[i]), std::abs(first[i] - third[i])});
    }
    EXPECT_LE(largest, 1);

    // Moved and shown another text, the frame follows: nothing stays where the sprite or the text were.
    int textBefore = lit(third, 40, 80, 128, 128);
    turned->setPosition(48.0f, 48.0f);
    text->setString("I");
    std::vector<unsigned char> moved = renderFrame();
    EXPECT_EQ(lit(moved, 0, 0, 60, 60), 0);
    EXPECT_GT(lit(moved, 68, 0, 128, 60), 100);
    EXPECT_GT(lit(moved, 40, 80, 128, 128), 0);
    EXPECT_LT(lit(moved, 40, 80, 128, 128), textBefore / 2);
}

// A texture made from a decoded image draws its pixels after the image is gone, and the cache names it.
TEST_F(SoftwareRendererTest, ATextureFromAnImageInMemoryKeepsItsPixels) {
    Data file = FileUtils::getInstance()->getDataFromFile("quadrants.png");
    Image* image = new Image();
    ASSERT_TRUE(image->initWithImageData(file.getBytes(), file.getSize()));
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* texture = cache->addImage(image, "downloaded-head");
    image->release();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache->getTextureForKey("downloaded-head"), texture);
    EXPECT_EQ(texture->getSource(), Texture2D::Source::MEMORY);

    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(0.0f, 56.0f);
    scene->addChild(sprite);
    std::vector<unsigned char> frame = renderFrame();
    expectNear(at(frame, 3, 3), {255, 0, 0, 255});
    expectNear(at(frame, 12, 12), {255, 255, 255, 255});
}
