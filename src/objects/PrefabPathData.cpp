#include "objects/PrefabPathData.h"
