/*
 * Duplicates the whole object, removes from the duplicate the parts that would make it behave like
 * the original, then places and tints it.
 */
#include "objects/SpriteShadow.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace canopy {

void SpriteShadow::Start() {
    // Destroys this component only; the game object and a shadow already made both stay.
    Object::Destroy(this);
}

void SpriteShadow::CreateShadow() {
    GameObject& copy = Object::Instantiate(gameObject());
    shadow = &copy;
    if (auto* body = copy.GetComponent<Rigidbody2D>()) {
        // Switched off before the removal, so the body takes no part in physics even if its
        // destruction is deferred.
        body->SetSimulated(false);
        Object::Destroy(body);
    }
    if (auto* collider = copy.GetComponent<Collider2D>()) {
        Object::Destroy(collider);
    }
    if (auto* own = copy.GetComponent<SpriteShadow>()) {
        Object::Destroy(own);
    }
    // Our objects have no layers: the copy draws on its renderer's sorting layer, like the original.
    copy.transform().SetParent(transform().parent(), true);
    // Offsets apply in world space: with the defaults, an original at (1, 2, 0) gets its shadow at
    // (1.2, 1.8, 0.1).
    const Vector3 p = transform().position();
    copy.transform().SetPosition({p.x + offSetX, p.y + offSetY, p.z + offSetZ});
    if (auto* renderer = copy.GetComponent<SpriteRenderer>()) {
        Color c = Color::black();
        c.a = shadowAlpha;
        renderer->material().SetColor(c);
    }
}

}  // namespace canopy
