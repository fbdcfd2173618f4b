/*
 * Builds the node that shows a player's picture, either downloaded by social id or taken from a
 * numbered local file. createHead chooses between the two; for a download, init puts up the
 * spinner and GetPic either shows a texture already held in the shared map or sends a request,
 * whose reply goes through OnPicture to ShowTexture. The static maps outlive the nodes, so later
 * nodes reuse textures and local numbers. A node holds a reference to its pending request, because
 * the reply callback points back at the node and has to be detached before the node goes away.
 */
#include "online/fb_head_node.h"

#include <cstdio>

#include "data/data_center.h"
#include "data/save_data_center.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/app/director.h"
#include "engine/network/http_client.h"
#include "engine/network/http_request.h"
#include "engine/network/http_response.h"
#include "engine/platform/image.h"
#include "engine/platform/random_helper.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture_2d.h"
#include "engine/scene/texture_cache.h"
#include "online/net_manager.h"

std::map<std::string, engine::Texture2D*> FBHeadNode::s_mapHeadImage;
std::map<int32_t, int32_t> FBHeadNode::s_mapHeadIndex;
std::string FBHeadNode::s_strPictureAddress;

namespace {

constexpr char kLocalHead[] = "UI/Common/head/%d.png";
constexpr char kRandHead[] = "UI/Common/head/rand.png";
// Where the game server draws the pictures, on its host and port.
constexpr char kDefaultPicturePath[] = "/social/";
constexpr char kPictureQuery[] = "/picture?type=large&width=100&height=100";
// The texture cache's key of a downloaded picture.
constexpr char kTextureKeyPrefix[] = "fbhead:";

// A sprite of the file scaled to the size; an empty node when the picture is missing.
engine::Node* ScaledSprite(const std::string& file, float width, float height) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return engine::Node::create();
    const engine::Size size = sprite->getContentSize();
    // Width and height are scaled separately, so the picture fills the asked size exactly even if
    // its proportions change; the size check avoids a division by zero.
    if (size.width > 0 && size.height > 0) sprite->setScale(width / size.width, height / size.height);
    return sprite;
}

// The local picture number of a user: chosen once, the highest for the own player, else at random among
// those the coin box of the live record offers; 0 when there is no box record.
int LocalHeadNumber(bool isSelf, int userId) {
    // The stored number is looked up first, so a user keeps the same picture each time a head is
    // made, even after the box level has changed.
    auto found = FBHeadNode::s_mapHeadIndex.find(userId);
    if (found != FBHeadNode::s_mapHeadIndex.end()) return found->second;
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(true);
    const sBoxInfo* box = record ? DataCenter::GetInstance()->GetBoxInfo(record->m_nBoxLevel) : nullptr;
    // This 0 is not stored, so a later call tries again once a usable box record exists.
    if (!box || box->icon <= 0) return 0;
    const int number = isSelf ? box->icon : engine::random_int(1, box->icon);
    FBHeadNode::s_mapHeadIndex[userId] = number;
    return number;
}

}  // namespace

engine::Node* FBHeadNode::createHead(bool isSelf, int userId, const std::string& socialId, float width,
                                     float height) {
    // When no node comes back from the creation, control falls through to the local picture. A
    // download that fails later does not come back here; that node keeps its spinner.
    if (IsFetchableID(socialId)) {
        if (FBHeadNode* head = engine::create<FBHeadNode>(socialId, width, height)) return head;
    }
    const int number = LocalHeadNumber(isSelf, userId);
    if (number <= 0) return engine::Node::create();
    char file[64];
    std::snprintf(file, sizeof(file), kLocalHead, number);
    return ScaledSprite(file, width, height);
}

engine::Node* FBHeadNode::createRandHead(float width, float height) {
    return ScaledSprite(kRandHead, width, height);
}

// The pending request's callback captures this node, so it must be detached before the node's
// memory is gone.
FBHeadNode::~FBHeadNode() {
    DropRequest();
}

bool FBHeadNode::init(const std::string& socialId, float width, float height) {
    if (!engine::Node::init()) return false;
    m_strSocialID = socialId;
    // The content is laid out on a fixed 100-point side and only the node is scaled: asked for 50
    // x 50 it gets scale 0.5, and its children still sit at (50, 50) in the node's own space.
    setContentSize(engine::Size(kContentSide, kContentSide));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setScale(width / kContentSide, height / kContentSide);
    m_pLoading = ParticleManager::GetInstance()->CreateParticle("ui_wait");
    if (m_pLoading) {
        m_pLoading->setPosition(kContentSide / 2, kContentSide / 2);
        addChild(m_pLoading);
    }
    GetPic();
    return true;
}

// The id is pasted unescaped into the path of the address, so characters such as '/', '?', '%' and
// '.' are refused; they could change the path or the query.
bool FBHeadNode::IsFetchableID(const std::string& socialId) {
    if (socialId.empty()) return false;
    for (char c : socialId) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

std::string FBHeadNode::GetPictureAddress() {
    if (!s_strPictureAddress.empty()) return s_strPictureAddress;
    // The game server's scheme, host and port.
    const std::string& server = NetManager::GetAddress();
    const size_t scheme = server.find("://");
    // The search starts 3 characters after the "://" so that its own slashes are skipped: with a
    // five-letter scheme it is found at index 5 and the search begins at 8. With no later slash,
    // or no "://", the result is npos and substr keeps the whole string.
    const size_t path = scheme == std::string::npos ? std::string::npos : server.find('/', scheme + 3);
    return server.substr(0, path) + kDefaultPicturePath;
}

bool FBHeadNode::SetPictureAddress(const std::string& address) {
    // The empty test has to come first, since back() on an empty string is undefined. The final
    // '/' is required because GetPictureUrl appends the id directly.
    if (address.empty() || address.back() != '/' || !NetManager::IsAllowedAddress(address)) return false;
    s_strPictureAddress = address;
    return true;
}

std::string FBHeadNode::GetPictureUrl(const std::string& socialId) {
    return GetPictureAddress() + socialId + kPictureQuery;
}

void FBHeadNode::ResetForTest() {
    // The map owns one reference to each texture, which must be given back before the pointers are
    // cleared.
    for (auto& entry : s_mapHeadImage) entry.second->release();
    s_mapHeadImage.clear();
    s_mapHeadIndex.clear();
    s_strPictureAddress.clear();
}

void FBHeadNode::GetPic() {
    auto kept = s_mapHeadImage.find(m_strSocialID);
    if (kept != s_mapHeadImage.end()) {
        ShowTexture(kept->second);
        return;
    }
    // An unfinished fetch is abandoned before another starts, so m_pRequest refers to one request
    // at most.
    DropRequest();
    // An id that cannot go into an address, or an address refused, leaves the spinner.
    const std::string url = GetPictureUrl(m_strSocialID);
    if (!IsFetchableID(m_strSocialID) || !NetManager::IsAllowedAddress(url)) return;
    using engine::network::HttpRequest;
    m_pRequest = HttpRequest::create();
    // This is the node's own reference, given back in OnPicture when the reply arrives or in
    // DropRequest when the fetch is abandoned.
    m_pRequest->retain();
    m_pRequest->setRequestType(HttpRequest::Type::GET);
    m_pRequest->setUrl(url);
    m_pRequest->setResponseCallback(
        [this](engine::network::HttpClient*, engine::network::HttpResponse* response) {
            const bool ok = response->isSucceed() && response->getResponseCode() == 200;
            OnPicture(response->getHttpRequest(), ok, *response->getResponseData());
        });
    engine::network::HttpClient::getInstance()->sendImmediate(m_pRequest);
}

void FBHeadNode::OnPicture(engine::network::HttpRequest* request, bool ok, const std::vector<char>& body) {
    // A reply to a request this node no longer holds is ignored, and its reference is not released
    // a second time.
    if (request != m_pRequest) return;
    // The client keeps the request alive through this delivery; its callback is left to run out.
    m_pRequest->release();
    m_pRequest = nullptr;
    if (!ok || body.empty()) return;
    engine::Image* image = engine::Image::create();
    // Data that does not decode as an image ends here, with nothing stored in the map and the
    // spinner still showing.
    if (!image->initWithImageData(reinterpret_cast<const unsigned char*>(body.data()),
                                  static_cast<ssize_t>(body.size())))
        return;
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    const std::string key = kTextureKeyPrefix + m_strSocialID;
    cache->removeTextureForKey(key);
    engine::Texture2D* texture = cache->addImage(image, key);
    if (!texture) return;
    // The map's reference is taken before the slot's former texture is released, so the texture
    // would survive even if both were the same object. A new slot starts as null and has nothing
    // to release.
    texture->retain();
    auto& slot = s_mapHeadImage[m_strSocialID];
    if (slot) slot->release();
    slot = texture;
    ShowTexture(texture);
}

void FBHeadNode::ShowTexture(engine::Texture2D* texture) {
    if (m_pPicSprite) m_pPicSprite->removeFromParent();
    m_pPicSprite = engine::Sprite::createWithTexture(texture);
    // The spinner is hidden only at the end, so it stays visible when no sprite can be made.
    if (!m_pPicSprite) return;
    const engine::Size size = m_pPicSprite->getContentSize();
    if (size.width > 0 && size.height > 0)
        m_pPicSprite->setScale(kContentSide / size.width, kContentSide / size.height);
    m_pPicSprite->setPosition(kContentSide / 2, kContentSide / 2);
    addChild(m_pPicSprite);
    if (m_pLoading) m_pLoading->setVisible(false);
}

bool FBHeadNode::UpdateFBID(const std::string& socialId) {
    if (socialId == m_strSocialID) return true;
    // The id is set before GetPic, which reads it for both the map lookup and the address.
    m_strSocialID = socialId;
    if (m_pPicSprite) m_pPicSprite->removeFromParent();
    // Removal from the parent may free the sprite, so the pointer is cleared to keep ShowTexture
    // from using it.
    m_pPicSprite = nullptr;
    if (m_pLoading) m_pLoading->setVisible(true);
    GetPic();
    return true;
}

void FBHeadNode::DropRequest() {
    if (!m_pRequest) return;
    // The HTTP client may still hold the request after this release, so the callback is cleared
    // first. With the pointer then null, a second call does nothing.
    m_pRequest->setResponseCallback(nullptr);
    m_pRequest->release();
    m_pRequest = nullptr;
}
