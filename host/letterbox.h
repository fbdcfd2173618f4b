#pragma once

// Where the frame sits in a window of another size: scaled to fit with its aspect kept and centred, the
// rest of the window left black; and the way back from a window pixel to a frame pixel, for touches.
class Letterbox {
public:
    // A rectangle in window pixels, origin top left.
    struct Area {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    Letterbox(int frameWidth, int frameHeight);

    // The window now has this size in pixels.
    void fit(int windowWidth, int windowHeight);
    const Area& area() const { return _area; }
    // A window pixel as a frame pixel (outside the frame when the point is on the black bars).
    void toFrame(float windowX, float windowY, float& frameX, float& frameY) const;

    // The window's first size: the frame's own, or scaled down (aspect kept) to fit a desktop area that is
    // smaller.
    static Area initialWindow(int frameWidth, int frameHeight, int desktopWidth, int desktopHeight);

private:
    int _frameWidth;
    int _frameHeight;
    Area _area;
};
