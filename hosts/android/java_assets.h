// The asset pack inside the app's package, read through static methods of the host class:
// assetExists(String) and readAsset(String), which answers the asset's bytes or null (the Java host
// reads them from its AssetManager). A host without them holds no assets: every image is the
// placeholder, with its log line.
#pragma once

#include <jni.h>

#include <memory>

#include "engine/assets.h"

namespace java_assets {

// Looks the methods up in the host class once, at load.
void resolveMethods(JNIEnv* env);
std::shared_ptr<const engine::AssetSource> make();

}  // namespace java_assets
