#pragma once
// An SVG read back by libxml2, as any SVG reader would take it: refused unless it is well-formed
// XML; its elements in document order with their attributes and text.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <string>
#include <vector>

namespace tv::test {

struct SvgElement {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;
  double number(const std::string& attribute) const { return std::stod(attributes.at(attribute)); }
};

struct SvgDocument {
  bool well_formed = false;
  std::string root_namespace;
  std::vector<SvgElement> elements;  // the root first

  std::vector<SvgElement> all(const std::string& name) const {
    std::vector<SvgElement> out;
    for (const SvgElement& e : elements)
      if (e.name == name) out.push_back(e);
    return out;
  }
  // The texts of every <text>, each as it reads.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const SvgElement& e : all("text")) out.push_back(e.text);
    return out;
  }
};

inline void collect_svg(xmlNode* node, SvgDocument& doc) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    SvgElement e;
    e.name = reinterpret_cast<const char*>(node->name);
    for (xmlAttr* a = node->properties; a; a = a->next) {
      xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
      e.attributes[reinterpret_cast<const char*>(a->name)] = value ? reinterpret_cast<const char*>(value) : "";
      xmlFree(value);
    }
    if (e.name == "text") {
      xmlChar* text = xmlNodeGetContent(node);
      e.text = text ? reinterpret_cast<const char*>(text) : "";
      xmlFree(text);
    }
    doc.elements.push_back(std::move(e));
    collect_svg(node->children, doc);
  }
}

inline SvgDocument read_svg(const std::string& bytes) {
  SvgDocument doc;
  xmlDoc* xml = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "picture.svg", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!xml) return doc;
  xmlNode* root = xmlDocGetRootElement(xml);
  doc.well_formed = root != nullptr;
  if (root && root->ns && root->ns->href) doc.root_namespace = reinterpret_cast<const char*>(root->ns->href);
  collect_svg(root, doc);
  xmlFreeDoc(xml);
  return doc;
}

}  // namespace tv::test
