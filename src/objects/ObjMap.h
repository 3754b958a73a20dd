#pragma once
// A pool of scene objects under keys the caller chooses. It never makes objects: a take under a key
// with nothing free answers none, and the caller makes one and registers it with
// SetObjectManagedByMap. Each managed object carries an ObjMapData marker naming its key and pool,
// so it can be released without naming the key. Free objects are inactive and reused first in,
// first out. The pool only observes: the scene owns the objects. Main thread only.
//
// A marker holds a Handle to its pool, which reads as none once the pool is destroyed, so a pool may
// go before the objects it marked. A pool cannot be copied (two pools would hand out the same free
// object); moving one takes its free lists and its markers along.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace canopy {

class ObjMap {
public:
    using FreeList = std::deque<Ref<GameObject>>;

    // A weak handle to a pool: the pool, or nullptr once it is destroyed.
    class Handle {
    public:
        Handle() = default;
        [[nodiscard]] ObjMap* get() const {
            const std::shared_ptr<ObjMap*> pool = pool_.lock();
            return pool ? *pool : nullptr;
        }
        explicit operator bool() const { return get() != nullptr; }
        friend bool operator==(const Handle& h, const ObjMap* pool) { return h.get() == pool; }

    private:
        friend class ObjMap;
        explicit Handle(const std::shared_ptr<ObjMap*>& pool) : pool_(pool) {}
        std::weak_ptr<ObjMap*> pool_;
    };

    ObjMap() = default;
    ~ObjMap() = default;
    ObjMap(const ObjMap&) = delete;
    ObjMap& operator=(const ObjMap&) = delete;
    ObjMap(ObjMap&& other) noexcept;
    ObjMap& operator=(ObjMap&& other) noexcept;

    // The handle markers of this pool hold.
    [[nodiscard]] Handle handle() const { return Handle(self_); }

    // Free objects by key. A list appears the first time its key is used (take or release) and is
    // never removed.
    std::map<std::string, FreeList, std::less<>> objDic;

    // The list under `key`, made empty when there is none yet.
    FreeList& GetList(std::string_view key);
    // Marks `obj` as this pool's under `key` (adding the marker when missing, overwriting a marker
    // it has). The object counts as in use: it is not put in a free list.
    void SetObjectManagedByMap(std::string_view key, GameObject& obj);
    // Deactivates `obj` and appends it to this pool's list under its marker's key. An object without
    // a marker is left alone. Releasing twice lists it twice (no check, as callers rely on speed).
    void SetFreeAObject(GameObject& obj);
    // The free object released longest ago under `key`, activated; nullptr when none waits.
    // Objects destroyed while they waited are dropped on the way.
    GameObject* GetFreeAObject(std::string_view key);

private:
    // Where this pool lives; the markers' handles watch it. A moved-from pool gets a fresh one.
    std::shared_ptr<ObjMap*> self_ = std::make_shared<ObjMap*>(this);
};

}  // namespace canopy
