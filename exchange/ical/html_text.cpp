/*
 * Turns HTML into plain text in steps: the parser builds a tree, the tree is checked for a tag
 * really written in the input, a recursive walk appends the words to one string, and that string
 * is trimmed line by line. The check has to come before the walk, because the parser wraps even
 * plain text in elements of its own. While walking, the end of the output so far decides whether a
 * blank or a line break is still needed.
 */
#include "exchange/ical/html_text.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace bm {

namespace {

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using DocumentPtr = std::unique_ptr<xmlDoc, DocumentFree>;

// The HTML parser stores element names in lower case, which the comparisons here rely on; the view
// lives only as long as the document.
std::string_view nameOf(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::ranges::find(names, name) != names.end();
}

bool isBlock(std::string_view name) {
    return isOneOf(name, {"p", "div", "li", "ul", "ol", "tr", "table", "h1", "h2", "h3", "h4", "h5", "h6",
                          "blockquote", "pre", "hr", "dl", "dt", "dd", "section", "article", "header", "footer"});
}

// True when `name` stands in `text` as a tag: "<name" then no further letter or digit.
bool writtenAsTag(std::string_view text, std::string_view name) {
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        std::size_t from = at + 1;
        if (from < text.size() && text[from] == '/') ++from;
        if (text.size() - from < name.size()) continue;
        const bool same = std::equal(name.begin(), name.end(), text.begin() + static_cast<std::ptrdiff_t>(from),
                                     [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
        const std::size_t after = from + name.size();
        // The character after the name settles it: looking for "b", "<br>" does not match because
        // "r" follows, while "<b>", "</b>" and a "<b" ending the text do.
        if (same && (after == text.size() || !std::isalnum(static_cast<unsigned char>(text[after])))) return true;
    }
    return false;
}

bool holdsHtmlTag(const xmlNode* node, std::string_view text) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        // An html, body or p the parser added itself fails the second test, and an unknown "<foo>"
        // the first; their children are still searched.
        if (htmlTagLookup(node->name) != nullptr && writtenAsTag(text, nameOf(node))) return true;
        if (holdsHtmlTag(node->children, text)) return true;
    }
    return false;
}

struct PlainWriter {
    std::string out;

    void lineBreak() {
        // Adjoining blocks share one break, and none is written at the very start.
        if (!out.empty() && out.back() != '\n') out += '\n';
    }
    void words(std::string_view text, bool preformatted) {
        for (const char c : text) {
            const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
            if (preformatted || !blank) {
                out += c;
            } else if (!out.empty() && out.back() != ' ' && out.back() != '\n') {
                out += ' ';
            }
        }
    }
    void link(const xmlNode* node, bool preformatted) {
        // Marks where the link's own words begin, so that only they are compared with the address:
        // "Plan" linking to a.html becomes "Plan (a.html)".
        const std::size_t start = out.size();
        nodes(node->children, preformatted);
        xmlChar* href = xmlGetProp(node, reinterpret_cast<const xmlChar*>("href"));
        if (href == nullptr) return;
        const std::string address(reinterpret_cast<const char*>(href));
        // xmlGetProp returns a copy that the caller must free.
        xmlFree(href);
        if (!address.empty() && out.compare(start, std::string::npos, address) != 0) out += " (" + address + ")";
    }
    void element(const xmlNode* node, bool preformatted) {
        const std::string_view name = nameOf(node);
        if (isOneOf(name, {"script", "style", "head", "title"})) return;
        // Unlike a block's break this one is unconditional, so two in a row leave an empty line.
        if (name == "br") return out += '\n', void();
        if (name == "a") return link(node, preformatted);
        if (!isBlock(name)) return nodes(node->children, preformatted);
        lineBreak();
        if (name == "li") out += "- ";
        nodes(node->children, preformatted || name == "pre");
        lineBreak();
    }
    void nodes(const xmlNode* node, bool preformatted) {
        for (; node != nullptr; node = node->next) {
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
                words(reinterpret_cast<const char*>(node->content), preformatted);
            } else if (node->type == XML_ELEMENT_NODE) {
                element(node, preformatted);
            }
        }
    }
};

// The lines without the blanks that begin or end them, and without empty lines at either end.
std::string tidyLines(std::string_view text) {
    std::string tidy;
    // For "a\nb" the rounds start at 0 and 2, and the next start, 4, is past the size and ends the
    // loop.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        const std::size_t first = line.find_first_not_of(' ');
        line = first == std::string_view::npos ? std::string_view() : line.substr(first, line.find_last_not_of(' ') - first + 1);
        tidy.append(line) += '\n';
        at = end + 1;
    }
    const std::size_t first = tidy.find_first_not_of('\n');
    if (first == std::string::npos) return {};
    return tidy.substr(first, tidy.find_last_not_of('\n') - first + 1);
}

}  // namespace

std::optional<std::string> htmlAsText(std::string_view text) {
    if (text.find('<') == std::string_view::npos) return std::nullopt;
    const DocumentPtr document(htmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                              HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET));
    if (!document || !holdsHtmlTag(document->children, text)) return std::nullopt;
    PlainWriter writer;
    writer.nodes(document->children, false);
    // Markup without words, such as a lone "<br>", gives an empty string here, not nullopt.
    return tidyLines(writer.out);
}

}  // namespace bm
