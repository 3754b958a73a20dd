#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/RectTransform.h"

namespace canopy {
namespace {

// Decodes UTF-8; a malformed byte becomes U+FFFD and decoding goes on with the next byte.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t cp = c;
        if (c >= 0x80) {
            if ((c >> 5) == 6) {
                extra = 1;
                cp = c & 0x1F;
            } else if ((c >> 4) == 14) {
                extra = 2;
                cp = c & 0x0F;
            } else if ((c >> 3) == 30) {
                extra = 3;
                cp = c & 0x07;
            } else {
                out.push_back(0xFFFD);
                ++i;
                continue;
            }
        }
        bool ok = i + extra < n;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

float WorldScale(const Affine2D& m) {
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

}  // namespace

Text::Text() {
    SetColor(Color::FromBytes(50, 50, 50));
}

Font* Text::ResolveFont() {
    if (font) {
        return font.get();
    }
    try {
        font = Font::Default();
        return font.get();
    } catch (const FontNotFoundError& e) {
        if (!reportedMissingFont_) {
            Debug::LogError(e.what());
            reportedMissingFont_ = true;
        }
        return nullptr;
    }
}

float Text::preferredWidth() {
    Font* f = ResolveFont();
    if (f == nullptr) {
        return 0;
    }
    const float k = std::max(WorldScale(transform().localToWorldMatrix()), 1e-4f);
    const int px = std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * k)), 1, 512);
    const float unit = static_cast<float>(fontSize) / static_cast<float>(px);
    float widest = 0;
    float line = 0;
    for (char32_t c : Decode(text_)) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += f->GetGlyph(c, px).advance * unit;
    }
    return std::max(widest, line);
}

void Text::Populate(SpriteBatch& batch, std::uint32_t group) {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr || text_.empty() || fontSize <= 0) {
        return;
    }
    Font* f = ResolveFont();
    if (f == nullptr) {
        return;
    }
    const Affine2D m = transform().localToWorldMatrix();
    const float k = std::max(WorldScale(m), 1e-4f);
    const int px = std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * k)), 1, 512);
    const float unit = static_cast<float>(fontSize) / static_cast<float>(px);  // local units per glyph pixel

    // Lines and their widths first, then placement.
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t c : Decode(text_)) {
        if (c == U'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    std::vector<float> widths;
    for (const auto& line : lines) {
        float w = 0;
        for (char32_t c : line) {
            w += f->GetGlyph(c, px).advance * unit;
        }
        widths.push_back(w);
    }
    const float lineHeight = f->LineHeight(px) * unit * lineSpacing;
    const float ascender = f->Ascender(px) * unit;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const Rect r = rt->rect();
    const int a = static_cast<int>(alignment);
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    float top = r.yMax();
    if (row == 1) {
        top = r.center().y + blockHeight * 0.5f;
    } else if (row == 2) {
        top = r.yMin() + blockHeight;
    }
    const Color c = drawColor();
    const int layer = SortingLayer::GetLayerValueFromName("UI");
    const float atlasW = static_cast<float>(f->atlas()->width());
    const float atlasH = static_cast<float>(f->atlas()->height());
    for (std::size_t li = 0; li < lines.size(); ++li) {
        float pen = r.xMin();
        if (column == 1) {
            pen = r.center().x - widths[li] * 0.5f;
        } else if (column == 2) {
            pen = r.xMax() - widths[li];
        }
        const float baseline = top - ascender - lineHeight * static_cast<float>(li);
        for (char32_t ch : lines[li]) {
            const Font::Glyph& g = f->GetGlyph(ch, px);
            if (g.present && g.width > 0 && g.height > 0) {
                const float x0 = pen + static_cast<float>(g.bearingX) * unit;
                const float y1 = baseline + static_cast<float>(g.bearingY) * unit;
                const float x1 = x0 + static_cast<float>(g.width) * unit;
                const float y0 = y1 - static_cast<float>(g.height) * unit;
                QuadDraw q;
                q.texture = f->atlas().get();
                const Vector3 p0 = m.Apply({x0, y0, 0});
                const Vector3 p1 = m.Apply({x1, y0, 0});
                const Vector3 p2 = m.Apply({x1, y1, 0});
                const Vector3 p3 = m.Apply({x0, y1, 0});
                q.corners[0] = {p0.x, p0.y};
                q.corners[1] = {p1.x, p1.y};
                q.corners[2] = {p2.x, p2.y};
                q.corners[3] = {p3.x, p3.y};
                q.uvMin = {static_cast<float>(g.atlasX) / atlasW,
                           static_cast<float>(g.atlasY + g.height) / atlasH};
                q.uvMax = {static_cast<float>(g.atlasX + g.width) / atlasW,
                           static_cast<float>(g.atlasY) / atlasH};
                q.color = c;
                q.sortingLayer = layer;
                batch.Submit(q, group);
            }
            pen += g.advance * unit;
        }
    }
}

}  // namespace canopy
