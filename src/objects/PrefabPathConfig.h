#pragma once
// The process-wide template pool and the plain way to make an object from a template path.
//   PrefabPathConfig::Create("Prefab/Arrow")            a fresh instance, never pooled
//   PrefabPathConfig::GetObject(path, true)             reused or fresh, marked with its path
//   PrefabPathConfig::SetFreeObject(obj)                back into the pool under its marked path
// Main thread only.
#include <string_view>

#include "objects/PrefabObjMap.h"

namespace canopy {

class GameObject;

class PrefabPathConfig {
public:
    // The laser bullet's template path, kept for callers that pool bullets.
    static constexpr std::string_view lazerBullet = "Level/LazerBullet/LazerBullet";

    // The shared pool, made on first use and kept for the whole run.
    static PrefabObjMap& objMap();

    // A fresh instance of the template at `path` (ResourceHelper::LoadRes): never taken from or
    // recorded in the pool, and unmarked.
    static GameObject& Create(std::string_view path);
    // An object for `path` from the shared pool (reused or fresh). With `isSavePrefabPath`, its
    // PrefabPathData is added when missing and set to `path` (every call, reused objects too).
    static GameObject& GetObject(std::string_view path, bool isSavePrefabPath);
    // Releases `obj` into the shared pool under `path`.
    static void SetFreeObject(std::string_view path, GameObject& obj);
    // Releases `obj` under the path its PrefabPathData records; an unmarked object is left alone.
    static void SetFreeObject(GameObject& obj);
};

}  // namespace canopy
