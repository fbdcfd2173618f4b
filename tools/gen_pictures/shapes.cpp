/*
 * Draws named shapes from small inside tests that are combined and filled one after another. A
 * single table links each name to its drawing function, and both Shapes::draw and Shapes::names
 * walk it, so a new entry is at once drawable and listed. Order matters within a drawing: an
 * animal begins with its coin, then gets its body, then eyes and other details on top. Coordinates
 * are shares of the canvas, so a shape stretches with a canvas that is not square.
 */
#include "shapes.h"

#include <cmath>

namespace {

using Inside = Canvas::Inside;

// Both are opaque, so eyes and noses stay solid even when the manifest's colour is translucent.
const Rgba kWhite = {255, 255, 255, 255};
const Rgba kBlack = {20, 20, 20, 255};

// The far edges are excluded, so two boxes that share an edge do not both claim a point on it.
// Like the tests below, it captures by value because the returned function outlives this call.
Inside box(float u0, float v0, float u1, float v1) {
    return [=](float u, float v) { return u >= u0 && u < u1 && v >= v0 && v < v1; };
}

// ru is a share of the width and rv of the height: equal radii make a circle on a square canvas,
// but an ellipse twice as wide as high on a 200 x 100 one. Neither may be zero, since both divide.
Inside ellipse(float cu, float cv, float ru, float rv) {
    return [=](float u, float v) {
        float du = (u - cu) / ru, dv = (v - cv) / rv;
        return du * du + dv * dv <= 1.0f;
    };
}

Inside triangle(float u0, float v0, float u1, float v1, float u2, float v2) {
    return [=](float u, float v) {
        auto side = [&](float au, float av, float bu, float bv) {
            return (bu - au) * (v - av) - (bv - av) * (u - au);
        };
        // Each value's sign tells on which side of an edge the point lies. For corners (0,0),
        // (1,0), (0,1) the point (0.2,0.2) gives 0.2, 0.6 and 0.2, all of one sign, so it is
        // inside. Accepting either sign lets the corners run in either direction, which mirrored
        // pairs such as the cat's ears need.
        float a = side(u0, v0, u1, v1), b = side(u1, v1, u2, v2), c = side(u2, v2, u0, v0);
        return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
    };
}

Inside without(Inside outer, Inside inner) {
    return [=](float u, float v) { return outer(u, v) && !inner(u, v); };
}

// Even-odd test against a closed polygon.
Inside polygon(std::vector<float> points) {
    // The list holds u and v in turn. j trails i and starts at the last point, which closes the
    // outline. An edge counts when its ends lie on different sides of v, which also rules out
    // level edges and so a zero divisor; each crossing to the right of the point flips the answer.
    return [points](float u, float v) {
        bool in = false;
        size_t n = points.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            float ui = points[2 * i], vi = points[2 * i + 1], uj = points[2 * j], vj = points[2 * j + 1];
            if ((vi > v) != (vj > v) && u < (uj - ui) * (v - vi) / (vj - vi) + ui) in = !in;
        }
        return in;
    };
}

// A border about a twelfth of the shorter side thick, at least one pixel.
void border(Canvas& canvas, Rgba colour) {
    // Measured in pixels, then converted per axis below so that all four sides are equally thick.
    // A shorter side of 48 gives 4 pixels; one of 5 rounds to 0 and is raised to 1.
    float side = std::max(1.0f, std::round(std::min(canvas.width(), canvas.height()) / 12.0f));
    float bu = side / canvas.width(), bv = side / canvas.height();
    canvas.fill(without(box(0, 0, 1, 1), box(bu, bv, 1 - bu, 1 - bv)), colour);
}

void eye(Canvas& canvas, float u, float v, float radius) {
    canvas.fill(ellipse(u, v, radius, radius), kWhite);
    // The pupil is half the eye's size and moved right by a fifth of its radius, reaching 0.7 of
    // the way to the edge, so white remains around it.
    canvas.fill(ellipse(u + radius * 0.2f, v, radius * 0.5f, radius * 0.5f), kBlack);
}

// Coins: a rimmed disc in the colour with an animal in its darker shade.
void coin(Canvas& canvas, Rgba colour) {
    // The darker disc goes first; the smaller one then leaves 0.06 of it showing as the rim.
    canvas.fill(ellipse(0.5f, 0.5f, 0.48f, 0.48f), colour.scaled(0.6f));
    canvas.fill(ellipse(0.5f, 0.5f, 0.42f, 0.42f), colour);
}

void cat(Canvas& c, Rgba colour) {
    coin(c, colour);
    // scaled keeps the alpha, so with a translucent colour the places where ears and head overlap
    // are blended twice and come out denser.
    Rgba dark = colour.scaled(0.55f);
    c.fill(triangle(0.27f, 0.50f, 0.31f, 0.24f, 0.46f, 0.40f), dark);
    c.fill(triangle(0.73f, 0.50f, 0.69f, 0.24f, 0.54f, 0.40f), dark);
    c.fill(ellipse(0.5f, 0.56f, 0.24f, 0.19f), dark);
    eye(c, 0.41f, 0.53f, 0.055f);
    eye(c, 0.59f, 0.53f, 0.055f);
    c.fill(triangle(0.47f, 0.62f, 0.53f, 0.62f, 0.5f, 0.66f), kBlack);
}

void fish(Canvas& c, Rgba colour) {
    coin(c, colour);
    Rgba dark = colour.scaled(0.55f);
    c.fill(ellipse(0.45f, 0.5f, 0.24f, 0.15f), dark);
    // The tail's point at 0.64 lies within the body, which ends at 0.69, so no gap opens between
    // them.
    c.fill(triangle(0.64f, 0.5f, 0.82f, 0.34f, 0.82f, 0.66f), dark);
    eye(c, 0.35f, 0.47f, 0.05f);
}

void bird(Canvas& c, Rgba colour) {
    coin(c, colour);
    Rgba dark = colour.scaled(0.55f);
    c.fill(ellipse(0.48f, 0.55f, 0.21f, 0.2f), dark);
    c.fill(ellipse(0.44f, 0.6f, 0.11f, 0.07f), colour.scaled(0.8f));
    // The beak has a fixed orange of its own, whatever the coin's colour.
    c.fill(triangle(0.66f, 0.47f, 0.82f, 0.53f, 0.66f, 0.58f), {250, 150, 30, 255});
    eye(c, 0.56f, 0.47f, 0.05f);
}

void frog(Canvas& c, Rgba colour) {
    coin(c, colour);
    Rgba dark = colour.scaled(0.55f);
    c.fill(ellipse(0.5f, 0.6f, 0.27f, 0.17f), dark);
    c.fill(ellipse(0.37f, 0.43f, 0.09f, 0.09f), dark);
    c.fill(ellipse(0.63f, 0.43f, 0.09f, 0.09f), dark);
    eye(c, 0.37f, 0.43f, 0.055f);
    eye(c, 0.63f, 0.43f, 0.055f);
    // Cutting away everything above v = 0.62, the ellipse's centre line, leaves its lower half as
    // a smile.
    c.fill(without(ellipse(0.5f, 0.62f, 0.14f, 0.06f), box(0, 0, 1, 0.62f)), kBlack);
}

void mouse(Canvas& c, Rgba colour) {
    coin(c, colour);
    Rgba dark = colour.scaled(0.55f);
    c.fill(ellipse(0.32f, 0.38f, 0.11f, 0.11f), dark);
    c.fill(ellipse(0.68f, 0.38f, 0.11f, 0.11f), dark);
    c.fill(ellipse(0.5f, 0.58f, 0.19f, 0.17f), dark);
    eye(c, 0.43f, 0.55f, 0.045f);
    eye(c, 0.57f, 0.55f, 0.045f);
    c.fill(ellipse(0.5f, 0.67f, 0.035f, 0.03f), kBlack);
}

void pig(Canvas& c, Rgba colour) {
    coin(c, colour);
    Rgba dark = colour.scaled(0.55f);
    c.fill(triangle(0.28f, 0.44f, 0.30f, 0.28f, 0.42f, 0.38f), dark);
    c.fill(triangle(0.72f, 0.44f, 0.70f, 0.28f, 0.58f, 0.38f), dark);
    c.fill(ellipse(0.5f, 0.55f, 0.24f, 0.2f), dark);
    // The snout is lighter than the head and must follow it, with the nostrils after that.
    c.fill(ellipse(0.5f, 0.62f, 0.1f, 0.065f), colour.scaled(0.85f));
    c.fill(ellipse(0.46f, 0.62f, 0.02f, 0.025f), kBlack);
    c.fill(ellipse(0.54f, 0.62f, 0.02f, 0.025f), kBlack);
    eye(c, 0.41f, 0.49f, 0.045f);
    eye(c, 0.59f, 0.49f, 0.045f);
}

std::vector<float> starPoints() {
    std::vector<float> points;
    for (int i = 0; i < 10; ++i) {
        float radius = i % 2 == 0 ? 0.48f : 0.2f;
        // Steps of 36 degrees from straight up, as v grows downwards. Even points are tips and odd
        // ones notches: i = 0 lands at (0.5, 0.05). The centre is at 0.53 because the two lowest
        // tips reach down less far than the top one reaches up.
        float angle = -1.5707963f + i * 3.14159265f / 5;
        points.push_back(0.5f + radius * std::cos(angle));
        points.push_back(0.53f + radius * std::sin(angle));
    }
    return points;
}

struct ShapeEntry {
    const char* name;
    // A plain function pointer, so the lambdas in the table may not capture anything.
    void (*draw)(Canvas&, Rgba);
};

const ShapeEntry kShapes[] = {
    {"rect", [](Canvas& c, Rgba colour) { c.fill(box(0, 0, 1, 1), colour); }},
    {"frame", [](Canvas& c, Rgba colour) { border(c, colour); }},
    {"panel",
     [](Canvas& c, Rgba colour) {
         c.fill(box(0, 0, 1, 1), colour);
         border(c, colour.scaled(0.6f));
     }},
    {"disc", [](Canvas& c, Rgba colour) { c.fill(ellipse(0.5f, 0.5f, 0.5f, 0.5f), colour); }},
    {"ring",
     [](Canvas& c, Rgba colour) {
         c.fill(without(ellipse(0.5f, 0.5f, 0.5f, 0.5f), ellipse(0.5f, 0.5f, 0.34f, 0.34f)), colour);
     }},
    {"arrow",
     [](Canvas& c, Rgba colour) {
         c.fill(triangle(0.5f, 0.02f, 0.05f, 0.5f, 0.95f, 0.5f), colour);
         c.fill(box(0.32f, 0.5f, 0.68f, 0.98f), colour);
     }},
    {"star", [](Canvas& c, Rgba colour) { c.fill(polygon(starPoints()), colour); }},
    {"cat", cat},
    {"fish", fish},
    {"bird", bird},
    {"frog", frog},
    {"mouse", mouse},
    {"pig", pig},
};

}  // namespace

// The name must match exactly. An unknown one leaves the canvas untouched, which lets checkSpecs
// try a name on a 1 x 1 canvas before any picture is made.
bool Shapes::draw(const std::string& name, Canvas& canvas, Rgba colour) {
    for (const ShapeEntry& shape : kShapes) {
        if (name == shape.name) {
            shape.draw(canvas, colour);
            return true;
        }
    }
    return false;
}

std::vector<std::string> Shapes::names() {
    std::vector<std::string> all;
    for (const ShapeEntry& shape : kShapes) all.push_back(shape.name);
    return all;
}
