#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace tinyxml2 {
class XMLElement;
}

// The effect kinds of "Config/ParticleConfig.xml", by their "type" text.
namespace ParticleType {
constexpr const char* kFram = "fram";
constexpr const char* kReal = "real";
constexpr const char* kComplex = "complex";
constexpr const char* kAction = "action";
constexpr const char* kGeneral = "general";
constexpr const char* kAnimate = "animate";
constexpr const char* kStreak = "streak";
}  // namespace ParticleType

// One entry of the effect file: the head every kind shares. Records are reference-counted: the manager holds
// one reference and every effect made from a record holds another, so a reload never pulls a record from
// under a running effect.
struct sParticleInfo : public engine::Ref {
    std::string m_strID;
    std::string m_strType;
    float m_fRotation = 0.0f;
    engine::Vec2 m_vScale = engine::Vec2(1.0f, 1.0f);
    engine::Vec2 m_vOffset;
    bool m_bLoop = false;
    bool m_bDeleteSelf = false;

    // The kind's own attributes and children, then the common attributes.
    void Read(const tinyxml2::XMLElement* element);

protected:
    virtual void ReadOwn(const tinyxml2::XMLElement* element) = 0;
};

// "fram": a sprite frame animation.
struct sFramParticleInfo : public sParticleInfo {
    // One frame of the animation.
    struct sFramInfo {
        std::string m_strRes;    // image path, or frame name when the frames come from a frame list
        std::string m_strEvent;  // text announced when the frame shows; may be empty
    };

    float m_fRate = 1.0f / 6.0f;  // seconds per frame
    std::string m_strResType;
    std::string m_strRes;  // the frame list when m_strResType is "plist"
    bool m_bHasEvent = false;
    std::vector<sFramInfo> m_vecFrams;

    sFramParticleInfo() {
        m_bLoop = true;
        m_bDeleteSelf = true;
    }
    bool IsFromPlist() const { return m_strResType == "plist"; }

protected:
    void ReadOwn(const tinyxml2::XMLElement* element) override;
};

// "real": an engine particle system.
struct sRealParticleInfo : public sParticleInfo {
    std::string m_strRes;
    int m_nPosType = 0;  // free 0, relative 1, grouped 2

protected:
    void ReadOwn(const tinyxml2::XMLElement* element) override;
};

// "complex": a timeline of child effects.
struct sComplexParticleInfo : public sParticleInfo {
    // One child effect and when it starts after the effect does.
    struct sInfo {
        float m_fDelay = 0.0f;
        std::string m_strName;
        engine::Vec2 m_vOffset;
        engine::Vec2 m_vScale = engine::Vec2(1.0f, 1.0f);
    };
    std::vector<sInfo> m_vecInfo;

protected:
    void ReadOwn(const tinyxml2::XMLElement* element) override;
};

// "action": a visual effect running an action tree; the same trees serve the named actions.
struct sActionParticleInfo : public sParticleInfo {
    // One node of a parsed tree: the element name and its raw parameters (params[0] is the tag). A node owns
    // its children.
    struct sActionInfo {
        std::string m_strName;
        sActionInfo* m_pParent = nullptr;
        std::vector<sActionInfo*> m_vecChildren;
        std::vector<std::string> m_vecParams;

        sActionInfo() = default;
        sActionInfo(const sActionInfo&) = delete;
        sActionInfo& operator=(const sActionInfo&) = delete;
        ~sActionInfo();
    };

    std::string m_strRes;  // the effect id of the visual
    std::unique_ptr<sActionInfo> m_pRoot;

protected:
    void ReadOwn(const tinyxml2::XMLElement* element) override;
};

// "general": an emitter of child effects that stay where they were emitted.
struct sGeneralParticleInfo : public sParticleInfo {
    // One child effect and how often it is emitted.
    struct sInfo {
        float m_fRate = 0.1f;  // seconds between spawns
        std::string m_strName;
        engine::Vec2 m_vScale = engine::Vec2(1.0f, 1.0f);  // read and kept, not applied
    };
    std::vector<sInfo> m_vecInfo;

protected:
    void ReadOwn(const tinyxml2::XMLElement* element) override;
};

// "animate": an armature playing one movement.
struct sAnimateParticleInfo : public sParticleInfo {
    std::string m_strResPath;
    std::string m_strRes;
    std::string m_strMovement;

protected:
    void ReadOwn(const tinyxml2::XMLElement* element) override;
};

// "streak": a motion streak.
struct sStreakParticleInfo : public sParticleInfo {
    float m_fFade = 0.0f;
    float m_fMinSeg = 0.0f;
    float m_fStroke = 0.0f;
    engine::Color3B m_color = engine::Color3B(255, 255, 255);
    bool m_bFast = false;  // read and kept, not used
    std::string m_strRes;

protected:
    void ReadOwn(const tinyxml2::XMLElement* element) override;
};
