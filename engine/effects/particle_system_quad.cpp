/*
 * Loads a particle description from a property list and turns it into an emission model. init
 * reads the file into a map, checks the required keys, works out the texture path and passes both
 * to configure, which has the final say on the emission rate.
 */
#include "engine/effects/particle_system_quad.h"

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

namespace engine {

namespace {

// Numeric text does not count: a key stored as the string "3" fails just like a missing one.
bool isNumber(const ValueMap& config, const char* key) {
    auto it = config.find(key);
    if (it == config.end()) return false;
    Value::Type type = it->second.getType();
    return type == Value::Type::INTEGER || type == Value::Type::FLOAT || type == Value::Type::DOUBLE;
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plist) {
    return engine::create<ParticleSystemQuad>(plist);
}

bool ParticleSystemQuad::init(const std::string& plist) {
    if (!Node::init()) return false;
    ValueMap config = FileUtils::getInstance()->getValueMapFromFile(plist);
    for (const char* key : {"duration", "particleLifespan", "maxParticles"}) {
        if (!isNumber(config, key)) {
            log("particle system %s: no %s", plist.c_str(), key);
            return false;
        }
    }
    std::string texture;
    auto textureName = config.find("textureFileName");
    if (textureName != config.end() && !textureName->second.asString().empty()) {
        // The texture is looked up beside the description: "fx/fire.plist" naming "spark.png"
        // gives "fx/spark.png".
        size_t slash = plist.rfind('/');
        texture = (slash == std::string::npos ? std::string() : plist.substr(0, slash + 1)) +
                  textureName->second.asString();
    }
    if (configure(config, texture)) return true;
    log("particle system %s: the emission rate is not a number from 0 to %g", plist.c_str(),
        static_cast<double>(kMaxEmissionRate));
    return false;
}

}  // namespace engine
