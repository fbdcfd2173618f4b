// The game's reading of the server's answers: a reply body as it arrives (digest, envelope, JSON and result
// code), the same text sealed as the server seals it so the JSON and member tests are reached, and the
// save text of another player's world, as it arrives and wrapped as a save so the record and tower texts
// are read.

#include <map>
#include <vector>

#include <rapidjson/document.h>

#include "common/digest.h"
#include "data/global_data.h"
#include "data/save_envelope.h"
#include "data/save_keys.h"
#include "data/tower_save_info.h"
#include "engine/network/http_request.h"
#include "engine/network/http_response.h"
#include "fuzz_support.h"
#include "online/client_manager.h"
#include "online/net_manager.h"
#include "server_envelope.h"

namespace {

// Opens a 200 reply with this body the way the client gets it.
void OpenReply(const std::string& body) {
    auto* request = new engine::network::HttpRequest();
    auto* response = new engine::network::HttpResponse(request);
    request->release();
    response->setSucceed(true);
    response->setResponseCode(200);
    response->setResponseData(std::vector<char>(body.begin(), body.end()));
    rapidjson::Document doc;
    NetManager::GetInstance()->ParseResult(response, doc);
    response->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (fuzz::FreshGame(), true);
    (void)ready;
    const std::string text = fuzz::Text(data, size);
    OpenReply(text);
    OpenReply(ServerEnvelope::Seal(text));
    sGlobalData record;
    std::map<int, sTowerSaveInfo> towers;
    ClientManager* client = ClientManager::GetInstance();
    client->ParseGlobalData(text, record, towers);
    const std::string wrapped = SaveEnvelope::Wrap(text.data(), static_cast<int>(text.size()), kSaveKey);
    client->ParseGlobalData(EncodeBase64(wrapped), record, towers);
    return 0;
}
