#pragma once
#include <string>
#include <string_view>

namespace quillmark {

// A whole page of the site: its title (text, escaped here) and its body (HTML made by the
// pages, every text in it already escaped), with the site's stylesheet and search script,
// which are its only outside parts: the page holds no script and no style of its own.
std::string HtmlPage(std::string_view title, std::string_view body);

// A small page that says one thing: a refusal, a missing disk, what a print did.
std::string MessagePage(std::string_view title, std::string_view message);

// The stylesheet and the script every page names, as the server sends them.
std::string_view SiteStylesheet();
std::string_view SearchScript();

}  // namespace quillmark
