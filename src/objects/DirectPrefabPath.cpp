#include "objects/DirectPrefabPath.h"
