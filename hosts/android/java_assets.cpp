/*
 * Serves the engine's asset look-ups and reads by calling two static Java methods with the asset's
 * name. The source object holds no state of its own: it relies on the methods table, which has to
 * be resolved first. Each failure on the way ends as "not there", so no Java exception reaches the
 * engine.
 */
#include "hosts/android/java_assets.h"

#include "engine/log.h"
#include "hosts/android/jni_support.h"

namespace java_assets {
namespace {

using jni::StaticMethod;

// These values index the rows of methods, so the order of both must agree.
enum Method { kAssetExists, kReadAsset };
StaticMethod methods[] = {
    {"assetExists", "(Ljava/lang/String;)Z"},
    {"readAsset", "(Ljava/lang/String;)[B"},
};

class PackageAssetSource : public engine::AssetSource {
public:
    bool contains(const std::string& name) const override {
        const StaticMethod& method = methods[kAssetExists];
        JNIEnv* env = jni::envFor(method);
        if (!env) return false;
        jni::Local text(env, jni::newString(env, name));
        if (!text) return false;
        const jboolean found = env->CallStaticBooleanMethod(jni::hostClass(), method.id, text.get());
        if (jni::clearException(env, method.name)) return false;
        return found == JNI_TRUE;
    }

    // Only a label with a prefix, made without asking Java: "dice.png" gives "apk:dice.png"
    // whether or not the asset exists.
    std::string origin(const std::string& name) const override { return "apk:" + name; }

    std::optional<std::vector<std::uint8_t>> read(const std::string& name) const override {
        const StaticMethod& method = methods[kReadAsset];
        JNIEnv* env = jni::envFor(method);
        if (!env) return std::nullopt;
        jni::Local text(env, jni::newString(env, name));
        if (!text) return std::nullopt;
        jni::Local bytes(env, static_cast<jbyteArray>(env->CallStaticObjectMethod(jni::hostClass(), method.id, text.get())));
        // The exception is cleared before the array is touched, because JNI allows very few calls
        // while one is pending.
        if (jni::clearException(env, method.name)) {
            engine::log("assets: cannot read '%s' from the package", name.c_str());
            return std::nullopt;
        }
        // Null is Java's answer for a missing asset and is not logged here, unlike a throw.
        if (!bytes) return std::nullopt;
        return jni::toBytes(env, bytes.get());
    }
};

}  // namespace

void resolveMethods(JNIEnv* env) { jni::resolve(env, methods); }

std::shared_ptr<const engine::AssetSource> make() { return std::make_shared<PackageAssetSource>(); }

}  // namespace java_assets
