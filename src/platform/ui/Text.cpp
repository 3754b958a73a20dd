/*
 * Turns a UTF-8 string into textured quads: the text is decoded, split into lines that are wrapped
 * or shrunk to the rectangle's width, matched with glyphs in the font's atlas, then aligned and
 * submitted to a sprite batch. Drawing, the drawn size and the drawn lines share one layout,
 * rebuilt when something it was made from changes. Drawing also keeps its finished vertices and
 * submits them again while nothing they depend on has changed. Both results are tied to the font's
 * atlas generation, because glyph pointers and texture coordinates hold only for the atlas they
 * came from.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace canopy {
namespace {

// Decodes UTF-8; a malformed byte becomes U+FFFD and decoding goes on with the next byte.
void Decode(const std::string& s, std::vector<char32_t>& out) {
    out.clear();
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t cp = c;
        if (c >= 0x80) {
            // The top bits of the lead byte tell how many bytes follow, and its low bits start the
            // code point. For C3 A9, C3 leaves 3 and one byte to come; A9 adds 0x29, giving 3 * 64
            // + 41 = 233, U+00E9.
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
        // A sequence cut short by the end of the string fails here, before the loop could read
        // past it.
        bool ok = i + extra < n;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is given up, so a good character right after a broken sequence
            // still comes through.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

// Characters of the scripts written without spaces: a line may break before or after any of them.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// The ideographic space 0x3000 is also in the range of BreaksAnywhere, but WrapLine asks this
// first, so it is trimmed at a break like other spaces. A no-break space is not listed and so
// gives no break.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// The reverse of Decode for one code point: U+20AC becomes E2 82 AC. A byte that Decode replaced
// comes out as the three bytes of U+FFFD, not as it was.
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
            // The break lies before the space, which then leads the carried-over part and is
            // dropped there. A space itself never starts a new line, so spaces may hang over the
            // edge.
            breakAt = current.size();
            current.push_back(c);
            width += advance(c);
            continue;
        }
        if (!current.empty() && (BreaksAnywhere(c) || BreaksAnywhere(current.back()))) {
            breakAt = current.size();
        }
        const float w = advance(c);
        // With characters 1 wide and a maxWidth of 4, "ab cd" overflows at d with breakAt 2: "ab"
        // goes out, " c" is carried over and loses its space, and d joins it as "cd". With no
        // break opportunity the word is split before this character. An empty line takes even a
        // character that is too wide, so the loop always moves on.
        if (width + w > maxWidth && !current.empty()) {
            std::vector<char32_t> rest;
            if (breakAt > 0) {
                rest.assign(current.begin() + static_cast<std::ptrdiff_t>(breakAt), current.end());
                current.resize(breakAt);
            }
            // Of two spaces in a row the break lies before the second, so the first is still at
            // the end of this line.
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
            // Break positions count along the line just sent out, and what was carried over lies
            // behind its last one, so the new line starts with none.
            breakAt = 0;
        }
        current.push_back(c);
        width += w;
    }
    // An empty hard line also ends here and gives one empty line, which keeps blank lines in the
    // text.
    out.push_back(std::move(current));
}

// The square root of the area factor: turning and mirroring do not change it, and an uneven scale
// of 2 by 8 counts as 4.
float WorldScale(const Affine2D& m) {
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

// The glyph pixel size for a text of `size` canvas units at world scale `scale`.
int PixelSize(float size, float scale) {
    // The lower limit keeps callers from dividing by zero when they work out units per pixel. Size
    // 14 at scale 1.5 gives 21 pixels, so one glyph pixel is 14 / 21 of a unit; above 512 pixels
    // the quads are simply enlarged.
    return std::clamp(static_cast<int>(std::lround(size * scale)), 1, 512);
}

// Width of the longest line of `text` (lines end at "\n"), in canvas units.
float WidestLine(Font& f, const std::vector<char32_t>& text, float size, float scale) {
    const int px = PixelSize(size, scale);
    const float unit = size / static_cast<float>(px);
    float widest = 0;
    float line = 0;
    for (char32_t c : text) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += f.GetGlyph(c, px).advance * unit;
    }
    return std::max(widest, line);
}

}  // namespace

// A layout together with the values CurrentLayout compares to decide whether it still holds. A new
// setting that affects line breaking or glyph size needs a field here as well as a store and a
// comparison there. The glyph pointers may be followed only while atlasGeneration equals the
// font's.
struct Text::Layout {
    // What it was made from.
    std::string text;
    int fontSize = 0;
    bool shrinkToFit = false;
    HorizontalWrapMode overflow = HorizontalWrapMode::Overflow;
    float scale = 0;  // the glyph scale
    float rectWidth = 0;
    std::shared_ptr<Font> keptFont;     // held so that no other font can take its address
    std::uint64_t atlasGeneration = 0;  // the glyphs below point into this atlas

    Font* font = nullptr;
    float size = 0;  // the size drawn at
    int px = 0;
    float unit = 0;
    float lineHeight = 0;  // in glyph pixels, before lineSpacing
    float ascender = 0;
    std::vector<std::vector<char32_t>> lines;
    std::vector<std::vector<const Font::Glyph*>> glyphs;  // per line, per character
    std::vector<float> widths;
};

// Needs a rectangle and a newly made `out`, as lines, glyphs and widths are appended. Returns
// false when the atlas was restarted during the final lookups, which leaves the earlier glyph
// pointers stale.
bool Text::BuildLayout(Layout& out, Font* f, float k) {
    const RectTransform* rt = rectTransform();
    out.font = f;
    out.size = static_cast<float>(fontSize);
    if (shrinkToFit && horizontalOverflow != HorizontalWrapMode::Wrap) {
        out.size = FittedSize(*f, k, rt->rect().width);
    }
    out.px = PixelSize(out.size, k);
    out.unit = out.size / static_cast<float>(out.px);  // local units per glyph pixel
    const int px = out.px;
    const float unit = out.unit;
    auto advance = [f, px, unit](char32_t c) { return f->GetGlyph(c, px).advance * unit; };
    // Starting with one line gives empty text a single empty line, and a newline at the end adds
    // another.
    std::vector<std::vector<char32_t>> hard(1);
    for (char32_t c : Decoded()) {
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
    // Looked up last, so that no glyph asked for while laying out can have reset the atlas under them.
    out.atlasGeneration = f->atlasGeneration();
    for (const auto& line : out.lines) {
        std::vector<const Font::Glyph*>& glyphs = out.glyphs.emplace_back();
        glyphs.reserve(line.size());
        float w = 0;
        for (char32_t c : line) {
            const Font::Glyph& g = f->GetGlyph(c, px);
            glyphs.push_back(&g);
            w += g.advance * unit;
        }
        out.widths.push_back(w);
    }
    out.lineHeight = f->LineHeight(px);
    out.ascender = f->Ascender(px);
    return out.atlasGeneration == f->atlasGeneration();
}

// Only ever shrinks, and not below 1, where the text may still be too wide. Size 40 with a widest
// line of 200 and room for 150 starts at 30 and goes down by 1 while it does not fit. Text without
// width returns early, before the division by `wide`.
float Text::FittedSize(Font& f, float scale, float room) {
    const auto size = static_cast<float>(fontSize);
    const std::vector<char32_t>& text = Decoded();
    const float wide = WidestLine(f, text, size, scale);
    if (wide <= room || wide <= 0) {
        return size;
    }
    // Glyph advances do not scale exactly with the size (hinting), so check the first guess and
    // step down until it fits.
    float fitted = std::max(1.0f, std::floor(size * room / wide));
    while (fitted > 1.0f && WidestLine(f, text, fitted, scale) > room) {
        fitted -= 1.0f;
    }
    return fitted;
}

// Decodes again only when the string has changed. Text that is not empty always decodes to at
// least one character, so an empty result beside it means the decoding is still to be done. The
// reference is to the member, whose contents change at the next decoding.
const std::vector<char32_t>& Text::Decoded() {
    if (decodedFrom_ != text_ || (decoded_.empty() && !text_.empty())) {
        Decode(text_, decoded_);
        decodedFrom_ = text_;
    }
    return decoded_;
}

// Gives the exact scale when it equals that of the previous frame measured, or when there is none,
// and a rounded one while it changes, so that an animation does not ask for new glyph sizes and a
// new layout at every frame.
float Text::GlyphScale() {
    // The floor keeps the logarithm below finite for an element scaled down to nothing.
    const float k = std::max(WorldScale(transform().localToWorldMatrix()), 1e-4f);
    // Only the first call in a frame moves the last scale to previousScale_. Later calls in that
    // frame compare with the same value, so layout and measuring agree while the transform stays
    // put.
    if (Time::frameCount != seenFrame_) {
        hasPrevious_ = seenFrame_ >= 0;
        previousScale_ = seenScale_;
        seenFrame_ = Time::frameCount;
    }
    seenScale_ = k;
    if (!hasPrevious_ || k == previousScale_) {
        return k;
    }
    // Animating: the scale relative to the canvas's, to the nearest twelfth of an octave.
    const Canvas* canvas = canvas_.Get(gameObject(), [this] {
        // Nested canvases are passed over: the walk goes on from the object above each until it
        // meets a root canvas or runs out of parents.
        const Canvas* found = gameObject().GetComponentInParent<Canvas>();
        while (found != nullptr && !found->isRootCanvas()) {
            const GameObject* above = found->gameObject().parent();
            found = above != nullptr ? above->GetComponentInParent<Canvas>() : nullptr;
        }
        return found;
    });
    const float base = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    // With a base of 1, scales from 1.46 to 1.54 all round to 7 steps and give 2^(7/12), about
    // 1.498.
    const float steps = std::round(12.0f * std::log2(k / base));
    return base * std::exp2(steps / 12.0f);
}

// Returns null without a rectangle, a positive font size or a font. The pointer belongs to layout_
// and is good until the next rebuild. Alignment, line spacing, colour and the rectangle's height
// are not compared, as they matter only to Populate.
const Text::Layout* Text::CurrentLayout() {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr || fontSize <= 0) {
        return nullptr;
    }
    Font* f = ResolveFont();
    if (f == nullptr) {
        return nullptr;
    }
    const float k = GlyphScale();
    const float width = rt->rect().width;
    const Layout* last = layout_.get();
    if (last != nullptr && last->font == f && last->atlasGeneration == f->atlasGeneration() &&
        last->fontSize == fontSize && last->shrinkToFit == shrinkToFit &&
        last->overflow == horizontalOverflow && last->scale == k && last->rectWidth == width &&
        last->text == text_) {
        return last;
    }
    auto made = std::make_shared<Layout>();
    // A glyph that did not fit starts a fresh atlas, under the glyphs found before it: once more, then.
    for (int attempt = 0; attempt < 2 && !BuildLayout(*made, f, k); ++attempt) {
        made = std::make_shared<Layout>();
    }
    made->text = text_;
    made->fontSize = fontSize;
    made->shrinkToFit = shrinkToFit;
    made->overflow = horizontalOverflow;
    made->scale = k;
    made->rectWidth = width;
    made->keptFont = font;
    layout_ = made;
    ++layoutStamp_;
    return made.get();
}

// Makes the layout if need be, so the answer holds before the first drawing too; without a layout
// it is the size asked for.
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

// The default font is stored in `font`, so later calls return at the top. A failure is not
// remembered: each call tries again, but the error is logged once.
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

// Measured at the full fontSize with only hard line ends, whatever wrapping or shrinking does to
// the drawn text.
float Text::preferredWidth() {
    Font* f = ResolveFont();
    if (f == nullptr) {
        return 0;
    }
    return WidestLine(*f, Decoded(), static_cast<float>(fontSize), GlyphScale());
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
    constexpr int layer = SortingLayer::GetLayerValueFromName("UI");
    static_assert(layer >= 0);
    const Rect r = rectTransform()->rect();
    const Color c = drawColor();
    const std::optional<Rect>& clip = clipRect();
    const Texture2D* atlas = f->atlas().get();
    // The key of the kept vertices. Whatever else comes to affect them must be added, or old quads
    // go on being drawn. The atlas size belongs to it because texture coordinates are divided by
    // it.
    DrawnFrom from;
    from.layout = layoutStamp_;
    from.look = LookNow(r);
    from.lineSpacing = Mathf::Bits(lineSpacing);
    from.alignment = static_cast<int>(alignment);
    from.atlas = atlas;
    from.atlasGeneration = f->atlasGeneration();
    from.atlasWidth = atlas->width();
    from.atlasHeight = atlas->height();
    // The glyphs found while laying out, unless a full atlas was started afresh since (then each is
    // found again, which may start yet another atlas, and nothing is kept).
    const bool fresh = layout->atlasGeneration == f->atlasGeneration();
    if (fresh && kept_->valid && kept_->from == from) {
        const std::size_t quads = kept_->vertices.size() / 4;
        // The kept vertices are already placed and cut to the clip, four to a quad.
        for (std::size_t i = 0; i < quads; ++i) {
            batch.SubmitQuad(atlas, nullptr, layer, 0, kept_->vertices.data() + i * 4, group);
        }
        return;
    }
    // Stays invalid if this run is not fresh, since its lookups may restart the atlas between
    // quads.
    kept_->valid = false;
    kept_->vertices.clear();
    const float unit = layout->unit;
    const auto& lines = layout->lines;
    const auto& widths = layout->widths;
    const Affine2D m = transform().localToWorldMatrix();
    const float lineHeight = layout->lineHeight * unit * lineSpacing;
    const float ascender = layout->ascender * unit;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int a = static_cast<int>(alignment);
    // The alignment values run row by row, three to a row, so their order matters: 5 gives column
    // 2 and row 1, middle right.
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    // The upper edge of the first line, with y pointing up. For a rectangle from -50 to 50 and two
    // lines of 20, it is 50 for upper, 20 for middle and -10 for lower.
    float top = r.yMax();
    if (row == 1) {
        top = r.center().y + blockHeight * 0.5f;
    } else if (row == 2) {
        top = r.yMin() + blockHeight;
    }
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
        for (std::size_t ci = 0; ci < lines[li].size(); ++ci) {
            const Font::Glyph& g = fresh ? *layout->glyphs[li][ci] : f->GetGlyph(lines[li][ci], layout->px);
            // Characters without a picture, such as spaces, draw nothing but still move the pen.
            if (g.present && g.width > 0 && g.height > 0) {
                const float x0 = pen + static_cast<float>(g.bearingX) * unit;
                // bearingY reaches from the baseline up to the glyph's top. With unit 0.5,
                // bearingY 10 and height 12, the quad spans from 5 above the baseline to 1 below.
                const float y1 = baseline + static_cast<float>(g.bearingY) * unit;
                const float x1 = x0 + static_cast<float>(g.width) * unit;
                const float y0 = y1 - static_cast<float>(g.height) * unit;
                QuadDraw q;
                q.texture = f->atlas().get();
                PlaceCorners(q.corners, m, x0, y0, x1, y1);
                // Atlas rows count downwards while y points up, so the lower corner takes the
                // larger row.
                q.uvMin = {static_cast<float>(g.atlasX) / atlasW,
                           static_cast<float>(g.atlasY + g.height) / atlasH};
                q.uvMax = {static_cast<float>(g.atlasX + g.width) / atlasW,
                           static_cast<float>(g.atlasY) / atlasH};
                q.color = c;
                q.sortingLayer = layer;
                QuadDraw cut;
                if (!fresh) {
                    SubmitClipped(batch, q, group);
                } else if (SpriteBatch::CutToClip(q, clip, cut)) {
                    const std::size_t at = kept_->vertices.size();
                    kept_->vertices.resize(at + 4);
                    // The address is taken after the resize, which may have moved the buffer.
                    SpriteBatch::QuadVertices(cut, kept_->vertices.data() + at);
                    batch.SubmitQuad(atlas, nullptr, layer, 0, kept_->vertices.data() + at, group);
                }
            }
            pen += g.advance * unit;
        }
    }
    if (fresh) {
        // An empty set is kept as well, so text that is wholly cut away is not walked again until
        // the key changes.
        kept_->from = from;
        kept_->valid = true;
    }
}

}  // namespace canopy
