#include <string>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "../game_fixture.h"
#include "common/tools.h"
#include "engine/platform/file_utils.h"
#include "online/net_manager.h"

// The shipped "Config/ClientConfig.xml": its first child is the server address, on this machine, ending in
// "/" (a request URL is the address followed by the endpoint path).
class ClientConfigContentTest : public GameFixture {};

TEST_F(ClientConfigContentTest, ShippedServerAddressIsLoopbackAndEndsInASlash) {
    engine::FileUtils::getInstance()->setSearchRoots({IDLE_RESOURCES_DIR});
    tinyxml2::XMLDocument document;
    const std::string text = GetEncFileData("Config/ClientConfig.xml");
    ASSERT_EQ(document.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* first = document.RootElement()->FirstChildElement();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Name(), "ServerAddress");
    const std::string address = first->Attribute("value") ? first->Attribute("value") : "";
    EXPECT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
    EXPECT_EQ(address.back(), '/');
    EXPECT_TRUE(NetManager::IsAllowedAddress(address));
}
