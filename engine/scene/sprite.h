#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_mesh.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// The four corners' texture coordinates of a sprite (u left to right, v top to bottom).
struct SpriteQuad {
    Tex2F tl;
    Tex2F tr;
    Tex2F bl;
    Tex2F br;
};

// A picture (or a rectangle of one) as a node; its content size is the rectangle's size, read from the real
// picture. Creation fails (null) when the file is missing or not a picture.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when no loaded sprite-frame list has the name.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    Sprite();
    ~Sprite() override;
    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);
    std::string getDescription() const override { return "Sprite"; }

    Texture2D* getTexture() const { return _texture; }
    // Retained; null leaves the sprite without a picture.
    virtual void setTexture(Texture2D* texture);
    const Rect& getTextureRect() const { return _textureRect; }
    // Sets the rectangle and the content size.
    virtual void setTextureRect(const Rect& rect);
    // Shows the frame: its texture, its rectangle, and its original size as the content size.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // The frame shown; a sprite made from a file or a texture has a frame of that rectangle.
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    // The rectangle over the texture size, corners swapped by the flips.
    SpriteQuad getQuad() const;

    // The drawn mesh: the quad over the content rectangle until setPolygon replaces it (a bending strip).
    SpriteMesh& getPolygon();
    void setPolygon(const SpriteMesh& mesh);

    void draw(DrawRecorder& recorder) override;

private:
    void keepSpriteFrame(SpriteFrame* frame);
    // The texture rectangle's place in the node: centred in the content, moved by a trimmed frame's offset.
    Rect quadRect() const;

    SpriteMesh _polygon;
    bool _customPolygon = false;
    Texture2D* _texture = nullptr;
    SpriteFrame* _spriteFrame = nullptr;
    Rect _textureRect;
    bool _flippedX = false;
    bool _flippedY = false;
};

}  // namespace engine
