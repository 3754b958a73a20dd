/*
 * Turns anchors, pivot and size offset into a rectangle, and keeps the anchored position in step
 * with the transform's local position. Sizes are found by asking upwards, from parent to parent,
 * until a root canvas or the screen gives one. Positions follow a read-then-write order:
 * SyncFromTransform takes in moves made directly on the transform, then WriteTransform places the
 * element from its anchors. Tree lookups are cached in links, and sizes are kept only while a pass
 * is open.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace canopy {

// A root canvas outranks a RectTransform on the same object; an object with neither counts as
// screen-sized.
Vector2 RectTransform::SizeOf(const GameObject& object) {
    if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        return canvas->size();
    }
    if (const auto* rt = object.GetComponent<RectTransform>()) {
        return rt->size();
    }
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// Looks up the canvases and parent rectangle once per change of the tree. A nested canvas sets
// ownCanvas or parentCanvas but leaves the root pointer null, so its size still comes from its
// RectTransform.
const RectTransform::Links& RectTransform::FindLinks() const {
    return links_.Get(gameObject(), [this] {
        Links l;
        if (const auto* canvas = GetComponent<Canvas>()) {
            l.ownCanvas = true;
            l.ownRootCanvas = canvas->isRootCanvas() ? canvas : nullptr;
        }
        if (const GameObject* parent = gameObject().parent()) {
            l.hasParent = true;
            if (const auto* canvas = parent->GetComponent<Canvas>()) {
                l.parentCanvas = true;
                l.parentRootCanvas = canvas->isRootCanvas() ? canvas : nullptr;
            }
            l.parentRect = parent->GetComponent<RectTransform>();
        }
        return l;
    });
}

Vector2 RectTransform::ParentSize() const {
    const Links& l = links();
    if (l.parentRootCanvas != nullptr) {
        return l.parentRootCanvas->size();
    }
    if (l.parentRect != nullptr) {
        return l.parentRect->size();
    }
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Vector2 RectTransform::ParentPivot() const {
    const Links& l = links();
    // A canvas parent counts as centred whatever its pivot says, matching how rect() treats an
    // object with a canvas.
    if (!l.hasParent || l.parentCanvas || l.parentRect == nullptr) {
        return {0.5f, 0.5f};
    }
    return l.parentRect->pivot();
}

Vector2 RectTransform::size() const {
    if (openPasses_ == 0) {
        return WorkOutSize();
    }
    // The kept size holds only for the same token and hierarchy version; setters that change a
    // size or anchor input raise the token.
    if (keptToken_ == passToken_ && keptHierarchy_ == GameObject::hierarchyVersion()) {
        return keptSize_;
    }
    keptSize_ = WorkOutSize();
    keptToken_ = passToken_;
    keptHierarchy_ = GameObject::hierarchyVersion();
    return keptSize_;
}

Vector2 RectTransform::WorkOutSize() const {
    if (const Canvas* canvas = links().ownRootCanvas) {
        return canvas->size();
    }
    const Vector2 p = ParentSize();
    return {p.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            p.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    const Vector2 pv = links().ownCanvas ? Vector2{0.5f, 0.5f} : pivot_;
    // Relative to the pivot, which is the local origin: size 200 x 100 with a centred pivot starts
    // at (-100, -50).
    return {-pv.x * s.x, -pv.y * s.y, s.x, s.y};
}

// The point anchoredPosition_ is measured from, relative to the parent's pivot. In a centred
// parent 800 wide, both anchors at 0 give x = (0 - 0.5) * 800 = -400.
Vector2 RectTransform::AnchorReference() const {
    const Vector2 ps = ParentSize();
    const Vector2 pp = ParentPivot();
    const float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    const float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {(ax - pp.x) * ps.x, (ay - pp.y) * ps.y};
}

void RectTransform::SyncFromTransform() const {
    const Vector3 local = transform().localPosition();
    const Vector2 now{local.x, local.y};
    // Compared with the last value written here, so the layout's own writes are not taken for
    // outside moves. When only the parent's size changed, the anchored position stays and the next
    // write moves the element.
    if (!written_ || *written_ != now) {
        // Moved by someone else (or never laid out): the transform is the truth.
        anchoredPosition_ = now - AnchorReference();
        written_ = now;
    }
}

void RectTransform::WriteTransform() {
    const Vector2 p = AnchorReference() + anchoredPosition_;
    const Vector3 local = transform().localPosition();
    // The layout runs every frame: a rectangle already in place leaves its transform, and the world
    // maps below it, untouched.
    if (local.x != p.x || local.y != p.y) {
        transform().SetLocalPosition({p.x, p.y, local.z});
    }
    written_ = p;
}

Vector2 RectTransform::anchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    SyncFromTransform();
    anchoredPosition_ = p;
    WriteTransform();
}

// The sync must come before the change, because it measures against the old anchors. The anchored
// position is then kept and the element moves to suit the new anchor.
void RectTransform::SetAnchorMin(Vector2 v) {
    SyncFromTransform();
    anchorMin_ = v;
    ++passToken_;
    WriteTransform();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    SyncFromTransform();
    anchorMax_ = v;
    ++passToken_;
    WriteTransform();
}

void RectTransform::SetPivot(Vector2 v) {
    SyncFromTransform();
    pivot_ = v;
    ++passToken_;
    WriteTransform();
}

// Solves WorkOutSize for sizeDelta: 300 wanted in a parent 800 wide with anchors 0 and 0.5 stores
// -100. Axis 0 is the width, any other value the height. The transform needs no write, as its
// position does not depend on the element's own size.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float value) {
    const Vector2 p = ParentSize();
    if (axis == 0) {
        sizeDelta_.x = value - p.x * (anchorMax_.x - anchorMin_.x);
    } else {
        sizeDelta_.y = value - p.y * (anchorMax_.y - anchorMin_.y);
    }
    ++passToken_;
}

void RectTransform::ApplyLayout() {
    if (links().ownRootCanvas != nullptr) {
        return;  // the canvas places itself
    }
    SyncFromTransform();
    WriteTransform();
}

// Order is bottom-left, top-left, top-right, bottom-right in local terms; the grown hit test
// measures its sides from corners 0, 1 and 3.
void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    const Affine2D m = transform().localToWorldMatrix();
    corners[0] = m.Apply({r.xMin(), r.yMin(), 0});
    corners[1] = m.Apply({r.xMin(), r.yMax(), 0});
    corners[2] = m.Apply({r.xMax(), r.yMax(), 0});
    corners[3] = m.Apply({r.xMax(), r.yMin(), 0});
}

// Testing in local space lets rotated and scaled rectangles work; points on the edges count as
// inside.
bool RectTransform::ContainsScreenPoint(Vector2 px) const {
    const Vector3 local = transform().InverseTransformPoint({px.x, px.y, 0});
    const Rect r = rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

bool RectTransform::ContainsScreenPoint(Vector2 px, Vector2 minSize, float* distance) const {
    const Rect r = rect();
    Vector3 corners[4];
    GetWorldCorners(corners);
    const float widthPx = (corners[3] - corners[0]).magnitude();
    const float heightPx = (corners[1] - corners[0]).magnitude();
    if (widthPx <= 0 || heightPx <= 0) {
        return false;  // collapsed: nothing to grow from
    }
    // Local units per screen pixel along each side, for the growth measured in pixels.
    const float growX = minSize.x > widthPx ? (minSize.x - widthPx) / 2 * (r.width / widthPx) : 0.0f;
    // Half the missing pixels go to each side, converted to local units: 20 px tall, 44 wanted and
    // a local height of 10 give 12 * 10 / 20 = 6.
    const float growY = minSize.y > heightPx ? (minSize.y - heightPx) / 2 * (r.height / heightPx) : 0.0f;
    const Vector3 local = transform().InverseTransformPoint({px.x, px.y, 0});
    const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    // Written for misses as well as hits, but left untouched when a collapsed rectangle returned
    // early.
    if (distance != nullptr) {
        *distance = (Vector3{px.x, px.y, 0} - Vector3{centre.x, centre.y, 0}).magnitude();
    }
    return local.x >= r.xMin() - growX && local.x <= r.xMax() + growX && local.y >= r.yMin() - growY &&
           local.y <= r.yMax() + growY;
}

}  // namespace canopy
