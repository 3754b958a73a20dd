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

// Characters of the scripts written without spaces: a line may break before or after any of them.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Breaks one hard line into lines no wider than `maxWidth` (by `advance`), greedily.
template <class Advance>
void WrapLine(const std::vector<char32_t>& line, float maxWidth, Advance advance,
              std::vector<std::vector<char32_t>>& out) {
    std::vector<char32_t> current;
    float width = 0;
    std::size_t breakAt = 0;  // length of `current` at the last break opportunity; 0: none
    for (char32_t c : line) {
        if (IsSpace(c)) {
            breakAt = current.size();
            current.push_back(c);
            width += advance(c);
            continue;
        }
        if (!current.empty() && (BreaksAnywhere(c) || BreaksAnywhere(current.back()))) {
            breakAt = current.size();
        }
        const float w = advance(c);
        if (width + w > maxWidth && !current.empty()) {
            std::vector<char32_t> rest;
            if (breakAt > 0) {
                rest.assign(current.begin() + static_cast<std::ptrdiff_t>(breakAt), current.end());
                current.resize(breakAt);
            }
            while (!current.empty() && IsSpace(current.back())) {
                current.pop_back();
            }
            out.push_back(std::move(current));
            std::size_t lead = 0;
            while (lead < rest.size() && IsSpace(rest[lead])) {
                ++lead;
            }
            current.assign(rest.begin() + static_cast<std::ptrdiff_t>(lead), rest.end());
            width = 0;
            for (char32_t r : current) {
                width += advance(r);
            }
            breakAt = 0;
        }
        current.push_back(c);
        width += w;
    }
    out.push_back(std::move(current));
}

float WorldScale(const Affine2D& m) {
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

}  // namespace

struct Text::Layout {
    // What it was made from.
    std::string text;
    int fontSize = 0;
    bool shrinkToFit = false;
    HorizontalWrapMode overflow = HorizontalWrapMode::Overflow;
    float scale = 0;
    float rectWidth = 0;
    std::shared_ptr<Font> keptFont;  // held so that no other font can take its address

    Font* font = nullptr;
    float size = 0;  // the size drawn at
    int px = 0;
    float unit = 0;
    std::vector<std::vector<char32_t>> lines;
    std::vector<float> widths;
};

bool Text::BuildLayout(Layout& out) {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr || fontSize <= 0) {
        return false;
    }
    Font* f = ResolveFont();
    if (f == nullptr) {
        return false;
    }
    const float k = std::max(WorldScale(transform().localToWorldMatrix()), 1e-4f);
    out.font = f;
    out.size = static_cast<float>(fontSize);
    if (shrinkToFit && horizontalOverflow != HorizontalWrapMode::Wrap) {
        out.size = FittedSize(*f, k, rt->rect().width);
    }
    out.px = std::clamp(static_cast<int>(std::lround(out.size * k)), 1, 512);
    out.unit = out.size / static_cast<float>(out.px);  // local units per glyph pixel
    const int px = out.px;
    const float unit = out.unit;
    auto advance = [f, px, unit](char32_t c) { return f->GetGlyph(c, px).advance * unit; };
    std::vector<std::vector<char32_t>> hard(1);
    for (char32_t c : Decode(text_)) {
        if (c == U'\n') {
            hard.emplace_back();
        } else {
            hard.back().push_back(c);
        }
    }
    const float maxWidth = rt->rect().width;
    for (auto& line : hard) {
        if (horizontalOverflow == HorizontalWrapMode::Wrap) {
            WrapLine(line, maxWidth, advance, out.lines);
        } else {
            out.lines.push_back(std::move(line));
        }
    }
    for (const auto& line : out.lines) {
        float w = 0;
        for (char32_t c : line) {
            w += advance(c);
        }
        out.widths.push_back(w);
    }
    return true;
}

float Text::WidestLine(Font& f, float size, float scale) {
    const int px = std::clamp(static_cast<int>(std::lround(size * scale)), 1, 512);
    const float unit = size / static_cast<float>(px);
    float widest = 0;
    float line = 0;
    for (char32_t c : Decode(text_)) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += f.GetGlyph(c, px).advance * unit;
    }
    return std::max(widest, line);
}

float Text::FittedSize(Font& f, float scale, float room) {
    const auto size = static_cast<float>(fontSize);
    const float wide = WidestLine(f, size, scale);
    if (wide <= room || wide <= 0) {
        return size;
    }
    // Glyph advances do not scale exactly with the size (hinting), so check the first guess and
    // step down until it fits.
    float fitted = std::max(1.0f, std::floor(size * room / wide));
    while (fitted > 1.0f && WidestLine(f, fitted, scale) > room) {
        fitted -= 1.0f;
    }
    return fitted;
}

const Text::Layout* Text::CurrentLayout() {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr || fontSize <= 0) {
        return nullptr;
    }
    Font* f = ResolveFont();
    if (f == nullptr) {
        return nullptr;
    }
    const float k = std::max(WorldScale(transform().localToWorldMatrix()), 1e-4f);
    const float width = rt->rect().width;
    const Layout* last = layout_.get();
    if (last != nullptr && last->font == f && last->fontSize == fontSize &&
        last->shrinkToFit == shrinkToFit && last->overflow == horizontalOverflow && last->scale == k &&
        last->rectWidth == width && last->text == text_) {
        return last;
    }
    auto made = std::make_shared<Layout>();
    if (!BuildLayout(*made)) {
        layout_.reset();
        return nullptr;
    }
    made->text = text_;
    made->fontSize = fontSize;
    made->shrinkToFit = shrinkToFit;
    made->overflow = horizontalOverflow;
    made->scale = k;
    made->rectWidth = width;
    made->keptFont = font;
    layout_ = made;
    return made.get();
}

float Text::drawnFontSize() {
    const Layout* layout = CurrentLayout();
    return layout != nullptr ? layout->size : static_cast<float>(fontSize);
}

std::vector<std::string> Text::DrawnLines() {
    std::vector<std::string> result;
    const Layout* layout = CurrentLayout();
    if (layout == nullptr) {
        return result;
    }
    for (const auto& line : layout->lines) {
        std::string s;
        for (char32_t c : line) {
            Encode(c, s);
        }
        result.push_back(std::move(s));
    }
    return result;
}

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
    if (text_.empty()) {
        return;
    }
    const Layout* layout = CurrentLayout();
    if (layout == nullptr) {
        return;
    }
    Font* f = layout->font;
    const int px = layout->px;
    const float unit = layout->unit;
    const auto& lines = layout->lines;
    const auto& widths = layout->widths;
    const RectTransform* rt = rectTransform();
    const Affine2D m = transform().localToWorldMatrix();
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
                SubmitClipped(batch, q, group);
            }
            pen += g.advance * unit;
        }
    }
}

}  // namespace canopy
