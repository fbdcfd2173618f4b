/*
 * Fills effect records from their XML elements. Read first runs the kind's own ReadOwn, then reads
 * the attributes that all kinds share. Kinds with lists walk their child elements in document
 * order and append one entry for each, while the action kind hands its first child to
 * ParticleManager, which parses the whole tree.
 */
#include "effects/particle_info.h"

#include <tinyxml2.h>

#include "common/tools.h"
#include "data/config_row.h"
#include "effects/particle_manager.h"

void sParticleInfo::Read(const tinyxml2::XMLElement* element) {
    ReadOwn(element);
    ConfigRow row(element);
    row.Read("rotation", m_fRotation);
    row.Read("loop", m_bLoop);
    row.Read("deleteSelf", m_bDeleteSelf);
    row.Read("scale", m_vScale);
    row.Read("offset", m_vOffset);
}

void sFramParticleInfo::ReadOwn(const tinyxml2::XMLElement* element) {
    ConfigRow row(element);
    row.Read("rate", m_fRate);
    row.Read("resType", m_strResType);
    row.Read("res", m_strRes);
    for (const tinyxml2::XMLElement* child = element->FirstChildElement("Fram"); child;
         child = child->NextSiblingElement("Fram")) {
        // A new record for each element keeps one frame's event text from carrying over to the
        // next.
        sFramInfo frame;
        ConfigRow(child).Read("res", frame.m_strRes);
        ConfigRow(child).Read("event", frame.m_strEvent);
        // One frame with a text is enough; ParticleFram registers its listener only when this flag
        // is set.
        if (!frame.m_strEvent.empty()) m_bHasEvent = true;
        m_vecFrams.push_back(frame);
    }
}

void sRealParticleInfo::ReadOwn(const tinyxml2::XMLElement* element) {
    ConfigRow row(element);
    row.Read("res", m_strRes);
    std::string posType;
    row.Read("posType", posType);
    // Any other text, including an empty one, means 0.
    m_nPosType = posType == "relative" ? 1 : posType == "grouped" ? 2 : 0;
}

void sComplexParticleInfo::ReadOwn(const tinyxml2::XMLElement* element) {
    // Element names are not checked, so every child becomes an entry. Its place in the list is
    // also its slot index in ParticleComplex.
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        ConfigRow row(child);
        sInfo info;
        row.Read("delay", info.m_fDelay);
        row.Read("name", info.m_strName);
        row.Read("offset", info.m_vOffset);
        row.Read("scale", info.m_vScale);
        m_vecInfo.push_back(info);
    }
}

sActionParticleInfo::sActionInfo::~sActionInfo() {
    // Deleting a child runs this destructor again, so the whole subtree goes. A node does not take
    // itself out of its parent's list, so delete only the root, or the parent would delete the
    // node a second time.
    for (sActionInfo* child : m_vecChildren) delete child;
}

void sActionParticleInfo::ReadOwn(const tinyxml2::XMLElement* element) {
    ConfigRow(element).Read("res", m_strRes);
    // Only the first child element becomes the root; its siblings are not read. An entry without
    // children gets a null root.
    m_pRoot.reset(ParticleManager::ParseSingleAction(nullptr, element->FirstChildElement()));
}

void sGeneralParticleInfo::ReadOwn(const tinyxml2::XMLElement* element) {
    // The order here fixes which timer of ParticleGeneral belongs to which entry.
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        ConfigRow row(child);
        sInfo info;
        row.Read("rate", info.m_fRate);
        row.Read("name", info.m_strName);
        row.Read("scale", info.m_vScale);
        m_vecInfo.push_back(info);
    }
}

void sAnimateParticleInfo::ReadOwn(const tinyxml2::XMLElement* element) {
    ConfigRow row(element);
    row.Read("resPath", m_strResPath);
    row.Read("res", m_strRes);
    row.Read("movement", m_strMovement);
}

void sStreakParticleInfo::ReadOwn(const tinyxml2::XMLElement* element) {
    ConfigRow row(element);
    row.Read("fade", m_fFade);
    row.Read("minSeg", m_fMinSeg);
    row.Read("stroke", m_fStroke);
    row.Read("fast", m_bFast);
    row.Read("res", m_strRes);
    // Without a text the colour stays white.
    if (const char* color = row.Text("color")) {
        // Three components; the missing ones are 0.
        std::vector<int> parts = Func_Split_Int(color, ',');
        // The resize also cuts components after the third. The casts keep the low eight bits, so a
        // component of 300 becomes 44.
        parts.resize(3, 0);
        m_color = engine::Color3B(static_cast<uint8_t>(parts[0]), static_cast<uint8_t>(parts[1]),
                                  static_cast<uint8_t>(parts[2]));
    }
}
