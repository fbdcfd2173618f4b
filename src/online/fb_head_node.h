#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/scene/node.h"

namespace engine {
class Sprite;
class Texture2D;
namespace network {
class HttpRequest;
}
}  // namespace engine

// A player's head picture wherever a player is shown: the social network's profile picture, fetched once
// per social id and kept for the run, or one of the game's local head pictures, chosen once per user id. A
// node made for a social id is 100 x 100 points scaled to the asked size, spinning until its picture
// arrives.
class FBHeadNode : public engine::Node {
public:
    // The social id's picture node; a local picture for an empty or unusable social id; an empty node when
    // no local picture can be chosen.
    static engine::Node* createHead(bool isSelf, int userId, const std::string& socialId, float width,
                                    float height);
    // The random-visit door's picture, scaled to the size.
    static engine::Node* createRandHead(float width, float height);

    ~FBHeadNode() override;

    using engine::Node::init;
    virtual bool init(const std::string& socialId, float width, float height);
    // Shows the kept picture of the social id, or asks the picture service for it.
    void GetPic();
    // Another social id: the picture goes and the new one is fetched; the same id does nothing.
    virtual bool UpdateFBID(const std::string& socialId);

    engine::Sprite* GetPicSprite() const { return m_pPicSprite; }
    engine::Node* GetLoadingNode() const { return m_pLoading; }
    const std::string& GetSocialID() const { return m_strSocialID; }
    bool IsRequesting() const { return m_pRequest != nullptr; }

    // Only ids of letters, digits, '_' and '-' go into a picture address.
    static bool IsFetchableID(const std::string& socialId);
    // The picture service's address, ending in "/"; "/social/" on the game server's host when none was set.
    static std::string GetPictureAddress();
    // False (the address kept) unless it ends in "/" and is https, or http to this machine.
    static bool SetPictureAddress(const std::string& address);
    // The full picture address of a social id.
    static std::string GetPictureUrl(const std::string& socialId);

    // Forgets the kept pictures, the chosen local heads and the address.
    static void ResetForTest();

    // Downloaded textures by social id (retained), and local picture numbers by user id; both for the run.
    static std::map<std::string, engine::Texture2D*> s_mapHeadImage;
    static std::map<int32_t, int32_t> s_mapHeadIndex;

private:
    // The side of the picture content, in points.
    static constexpr float kContentSide = 100.0f;

    void DropRequest();
    void ShowTexture(engine::Texture2D* texture);
    void OnPicture(engine::network::HttpRequest* request, bool ok, const std::vector<char>& body);

    engine::Node* m_pLoading = nullptr;
    engine::Sprite* m_pPicSprite = nullptr;
    engine::network::HttpRequest* m_pRequest = nullptr;
    std::string m_strSocialID;

    static std::string s_strPictureAddress;
};
