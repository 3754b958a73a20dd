#pragma once
// Small operations on the duel's scene objects that the controller and its parts share. Every one
// of them passes over an object that is absent.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace canopy {

class Image;
class Text;

namespace duel {

// The stand point of a branch (OneTreeSide); the origin when there is none.
[[nodiscard]] Vector3 StandOf(const Ref<GameObject>& branch);
[[nodiscard]] Vector3 Midpoint(Vector3 a, Vector3 b);
// Plays `animation` on the skeleton shown by `object` or one of its children.
void PlayOn(const Ref<GameObject>& object, const char* animation, int playTimes);
// A fresh copy of `prototype` beside it (a scene template stays in its container; a resource
// template's copy goes to the scene root); none when there is no template.
[[nodiscard]] Ref<GameObject> CopyOf(const Ref<GameObject>& prototype);
// The text shown by `object` or one of its children; none when absent.
[[nodiscard]] Text* TextIn(const Ref<GameObject>& object);
// The image of a cover (on it or below it); none when absent.
[[nodiscard]] Image* ImageIn(const Ref<GameObject>& object);
void SetActive(const Ref<GameObject>& object, bool active);
// Destroys a kept object, if present, and forgets it.
void DestroyKept(Ref<GameObject>& kept);
// The component `T` on `object`; none when either is absent.
template <class T>
[[nodiscard]] T* ComponentOn(const Ref<GameObject>& object) {
    const GameObject* o = object.get();
    return o != nullptr ? o->GetComponent<T>() : nullptr;
}

}  // namespace duel
}  // namespace canopy
