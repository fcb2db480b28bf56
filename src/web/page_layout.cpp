/*
 * Builds the HTML frame that pages of the site share, and holds the stylesheet and the search
 * script as string literals. HtmlPage puts a finished body between the navigation bar and the
 * closing tags; MessagePage makes a body of one heading and one paragraph and passes it through
 * HtmlPage.
 */
#include "web/page_layout.h"

#include "web/html_text.h"

namespace quillmark {

std::string HtmlPage(std::string_view title, std::string_view body) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  page += HtmlText(title);
  // `defer` runs the script after the page is parsed, so it can find the search box. The form is a
  // plain GET of /search with the field q, which works without the script.
  page +=
      " \u2014 Quillmark library</title>\n"
      "<link rel=\"stylesheet\" href=\"/assets/site.css\">\n"
      "<script src=\"/assets/search.js\" defer></script>\n</head>\n<body>\n"
      "<nav><a href=\"/\">Collection</a> <a href=\"/duplicates\">Duplicates</a>\n"
      "<form action=\"/search\" method=\"get\" role=\"search\">"
      "<input type=\"search\" name=\"q\" id=\"nav-search\" placeholder=\"Search: *.TXT, words\" "
      "aria-label=\"Search the library\"> <button>Search</button></form></nav>\n<main>\n";
  page += body;
  page += "</main>\n</body>\n</html>\n";
  return page;
}

// Both arguments are plain text, so an exception's message can be passed as it is. The title goes
// to HtmlPage unescaped, since escaping it here first would escape it twice.
std::string MessagePage(std::string_view title, std::string_view message) {
  return HtmlPage(
      title, "<h1>" + HtmlText(title) + "</h1>\n<p id=\"message\">" + HtmlText(message) + "</p>\n");
}

// The view is of a string literal, so it stays valid for the whole run. `white-space: pre` keeps
// runs of spaces in names, which HTML would otherwise fold into one.
std::string_view SiteStylesheet() {
  return R"(body { font-family: sans-serif; margin: 0; color: #111; background: #fafaf7; }
nav { background: #1f3a5f; padding: .5em 1em; display: flex; gap: 1em; align-items: center; }
nav a { color: #fff; font-weight: bold; text-decoration: none; }
nav form { margin-left: auto; }
main { padding: 1em 2em; }
table { border-collapse: collapse; margin: .5em 0 1.5em; }
th, td { border-bottom: 1px solid #ddd; padding: .2em .6em; text-align: left; vertical-align: top; }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
.name { font-family: monospace; white-space: pre; }
dl.facts { display: grid; grid-template-columns: max-content auto; gap: .2em 1em; }
dl.facts dt { font-weight: bold; }
ul.tree, ul.tree ul { list-style: none; padding-left: 1.2em; margin: 0; }
ul.tree li { font-family: monospace; white-space: pre; }
ul.tree summary { cursor: pointer; }
.note { color: #555; }
.refused, .failed { color: #a00; }
.preview { outline: 1px solid #999; background: #fff; }  /* an outline keeps the true size */
form.inline { display: inline; }
input.comment { font-family: monospace; width: 40ch; }
input.disk-comment { font-family: monospace; width: 56ch; }
)";
}

// Pages without an element search-box leave the script at once; the box in the navigation bar has
// another id. Answers may come back out of order, so each request takes a number: if "ab" is
// request 1 and "abc" request 2, a late answer to 1 finds `asked` at 2 and is dropped. A failed
// answer leaves the list as it was.
std::string_view SearchScript() {
  // Search as you type: the results part of the search page is fetched for what the box
  // holds and put in place of the list below it. The page works the same without it.
  return R"('use strict';
(function () {
  const box = document.getElementById('search-box');
  if (!box) return;
  let asked = 0;
  box.addEventListener('input', function () {
    const words = box.value.trim();
    if (words === '') return;
    const number = ++asked;
    fetch('/search?q=' + encodeURIComponent(words), {credentials: 'same-origin'})
      .then(function (answer) { return answer.ok ? answer.text() : null; })
      .then(function (html) {
        if (html === null || number !== asked) return;
        const found = new DOMParser().parseFromString(html, 'text/html');
        const part = found.getElementById('search-results');
        const shown = document.getElementById('search-results');
        if (part && shown) shown.replaceWith(document.adoptNode(part));
      });
  });
})();
)";
}

}  // namespace quillmark
