/*
 * Turns a layout file into a tree of nodes and later places those nodes by their recorded rules.
 * Loading parses and checks the XML once per path, keeps the document in a cache, and builds a
 * fresh tree from it on each call. What the attributes mean is left to LayoutVocabulary; rules
 * that need the parent's size are only recorded in a LayoutNodeInfo here and take effect when
 * doLayout runs.
 */
#include "engine/ui/layout_loader.h"

#include <tinyxml2.h>
#include <memory>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/node.h"
#include "engine/ui/layout_node_info.h"
#include "engine/ui/layout_vocabulary.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widget.h"

namespace engine::ui {

namespace {

using Document = std::shared_ptr<const tinyxml2::XMLDocument>;

std::unordered_map<std::string, Document>& cache() {
    static std::unordered_map<std::string, Document> documents;
    return documents;
}

// Checks the document's shape: a <Layout> root holding exactly one <Node>, and nothing but <Node> below.
bool checkStructure(const tinyxml2::XMLElement* element, const std::string& path) {
    // Tests the elements below this one at every depth, not the element itself, so the root may
    // have another name.
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (std::string(child->Name()) != "Node") {
            log("LayoutLoader: %s: unexpected element <%s>", path.c_str(), child->Name());
            return false;
        }
        if (!checkStructure(child, path)) return false;
    }
    return true;
}

Document parse(const std::string& path) {
    std::string text = FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) {
        log("LayoutLoader: %s: missing or empty file", path.c_str());
        return nullptr;
    }
    auto document = std::make_shared<tinyxml2::XMLDocument>();
    if (document->Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        log("LayoutLoader: %s: malformed XML (%s)", path.c_str(), document->ErrorStr());
        return nullptr;
    }
    const tinyxml2::XMLElement* root = document->RootElement();
    if (!root || std::string(root->Name()) != "Layout") {
        log("LayoutLoader: %s: the root element is not <Layout>", path.c_str());
        return nullptr;
    }
    const tinyxml2::XMLElement* top = root->FirstChildElement();
    if (!top || top->NextSiblingElement()) {
        log("LayoutLoader: %s: <Layout> must hold exactly one <Node>", path.c_str());
        return nullptr;
    }
    // Checked before the document reaches the cache, so build can take every child element for a
    // node. Node types are not checked here; an unknown one shows up in build, on each load.
    if (!checkStructure(root, path)) return nullptr;
    return document;
}

// Applies the element's attributes of one pass (the kind's own, or the common ones) in document order.
void readAttributes(const tinyxml2::XMLElement& element, Node* node, LayoutNodeInfo* info,
                    const LayoutVocabulary::Kind& kind, bool kindPass, const std::string& path) {
    for (const tinyxml2::XMLAttribute* attribute = element.FirstAttribute(); attribute;
         attribute = attribute->Next()) {
        std::string name = attribute->Name();
        if (name == "type") continue;
        LayoutVocabulary::Reader kindReader = LayoutVocabulary::findKindReader(kind, name);
        LayoutVocabulary::Reader read = kindPass ? kindReader : nullptr;
        // A name the kind defines hides the common one: "color" on a Text goes to the kind's
        // reader in the first pass and is skipped in this one. Unknown names are logged in the
        // common pass only, so each is reported once.
        if (!kindPass && !kindReader) {
            read = LayoutVocabulary::findCommonReader(name);
            if (!read) {
                log("LayoutLoader: %s: %s \"%s\": unknown attribute %s ignored", path.c_str(), kind.type,
                    node->getName().c_str(), name.c_str());
                continue;
            }
        }
        if (read && !read(node, attribute->Value(), info)) {
            log("LayoutLoader: %s: %s \"%s\": bad %s=\"%s\" ignored", path.c_str(), kind.type,
                node->getName().c_str(), name.c_str(), attribute->Value());
        }
    }
}

// The node of the element and its subtree (autoreleased), or null when a type is missing or unknown.
Node* build(const tinyxml2::XMLElement& element, const std::string& path) {
    const char* type = element.Attribute("type");
    if (!type) {
        log("LayoutLoader: %s: a <Node> has no type", path.c_str());
        return nullptr;
    }
    const LayoutVocabulary::Kind* kind = LayoutVocabulary::findKind(type);
    if (!kind) {
        log("LayoutLoader: %s: unknown node type \"%s\"", path.c_str(), type);
        return nullptr;
    }
    Node* node = kind->create();
    if (!node) return nullptr;
    LayoutNodeInfo* info = LayoutNodeInfo::create();
    // Plain nodes remember their kind, so clones of the tree can make them again.
    if (!dynamic_cast<Widget*>(node)) info->plainSource.kind = kind->type;
    // The name first, so log lines can say which node they are about.
    if (const char* name = element.Attribute("name")) node->setName(name);
    readAttributes(element, node, info, *kind, true, path);
    if (kind->finish && !kind->finish(node, *info)) {
        log("LayoutLoader: %s: %s \"%s\": picture could not be loaded", path.c_str(), kind->type,
            node->getName().c_str());
    }
    // The common pass comes after the kind's attributes and the finish step, whatever the order in
    // the file. An explicit "size" is thus set when the pictures are loaded and scale-9 is already
    // switched.
    readAttributes(element, node, info, *kind, false, path);
    node->addComponent(info);
    for (const tinyxml2::XMLElement* childElement = element.FirstChildElement(); childElement;
         childElement = childElement->NextSiblingElement()) {
        Node* child = build(*childElement, path);
        // One bad descendant gives up the whole tree, since every caller up to the root returns
        // null as well. The nodes built so far are autoreleased and need no cleanup.
        if (!child) return nullptr;
        // The "z" attribute was read before the node had a parent, so its value is handed on here.
        node->addChild(child, child->getLocalZOrder());
    }
    return node;
}

void layoutChildren(Node* parent) {
    const Size& parentSize = parent->getContentSize();
    for (Node* child : parent->getChildren()) {
        LayoutNodeInfo* info = LayoutNodeInfo::find(child);
        // The child's own size must be settled before the recursion, because its children measure
        // themselves against it.
        if (info && !info->rules.empty()) info->rules.apply(child, parentSize);
        layoutChildren(child);
        // Items keep their place in the list whatever their own rules said.
        if (auto* list = dynamic_cast<ListView*>(child)) list->doLayout();
    }
}

}  // namespace

Node* LayoutLoader::load(const std::string& path) {
    Document document;
    auto cached = cache().find(path);
    if (cached != cache().end()) {
        document = cached->second;
    } else {
        document = parse(path);
        // Failures are not cached, so a file that was missing or malformed is read again on the
        // next load.
        if (!document) return nullptr;
        cache()[path] = document;
    }
    // parse has made sure that the root and its single child exist. The local pointer shares
    // ownership of the document, so it outlives a purge of the cache.
    return build(*document->RootElement()->FirstChildElement(), path);
}

void LayoutLoader::doLayout(Node* root) {
    if (root) layoutChildren(root);
}

void LayoutLoader::purgeCache() {
    cache().clear();
}

}  // namespace engine::ui
