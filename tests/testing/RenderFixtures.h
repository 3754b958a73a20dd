#pragma once
// Small scene builders shared by the render tests: solid and two-tone textures, a main camera, and a
// check of a read-back pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"

namespace canopy::testing {

// A texture of one colour (name it so draw records can be told apart).
inline std::shared_ptr<Texture2D> SolidTexture(const std::string& name, Color c, int w = 4, int h = 4) {
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            t->SetPixel(x, y, c);
        }
    }
    t->name = name;
    t->filterMode = FilterMode::Point;
    return t;
}

// Left half `left`, right half `right`: shows mirroring.
inline std::shared_ptr<Texture2D> TwoToneTexture(Color left, Color right, int w = 8, int h = 8) {
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            t->SetPixel(x, y, x < w / 2 ? left : right);
        }
    }
    t->name = "two-tone";
    t->filterMode = FilterMode::Point;
    return t;
}

inline Camera& MakeMainCamera(float orthographicSize = 6.4f) {
    GameObject& go = GameObject::Create(Camera::kMainCameraName);
    go.transform().SetPosition({0, 0, -10});
    Camera& cam = go.AddComponent<Camera>();
    cam.SetOrthographicSize(orthographicSize);
    cam.SetBackgroundColor(Color::black());
    return cam;
}

// A sprite object at `position` whose sprite spans `worldSize` units.
inline SpriteRenderer& MakeSprite(const std::string& name, const std::shared_ptr<Texture2D>& texture,
                                  Vector3 position, const char* layer = "Default", int order = 0,
                                  float worldSize = 1.0f) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(position);
    auto& sr = go.AddComponent<SpriteRenderer>();
    const float ppu = static_cast<float>(texture->width()) / worldSize;
    sr.SetSprite(Sprite::Create(
        texture, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
        {0.5f, 0.5f}, ppu));
    sr.SetSortingLayerName(layer);
    sr.SetSortingOrder(order);
    return sr;
}

// Pixel (x, y) of a read-back frame matches `expected` in red, green and blue within 3/255.
inline ::testing::AssertionResult PixelNear(const Texture2D& frame, int x, int y, Color expected) {
    const Color got = frame.GetPixel(x, y);
    const float tol = 3.0f / 255.0f;
    if (std::fabs(got.r - expected.r) <= tol && std::fabs(got.g - expected.g) <= tol &&
        std::fabs(got.b - expected.b) <= tol) {
        return ::testing::AssertionSuccess();
    }
    char text[160];
    std::snprintf(text, sizeof text, "pixel (%d, %d) is (%.3f, %.3f, %.3f), expected (%.3f, %.3f, %.3f)", x,
                  y, got.r, got.g, got.b, expected.r, expected.g, expected.b);
    return ::testing::AssertionFailure() << text;
}

}  // namespace canopy::testing
