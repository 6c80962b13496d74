// Mergetide's leaderboard pages: tabs and paging swap the board in place instead of
// loading the whole page. Without this script every link is a plain page load.
"use strict";
(function () {
  const swappable = (link) => link && link.matches("a[data-swap]") && link.origin === location.origin;

  async function show(url, push) {
    document.body.classList.add("loading");
    try {
      const answer = await fetch(url, { credentials: "same-origin", headers: { Accept: "text/html" } });
      if (!answer.ok) throw new Error("status " + answer.status);
      const page = new DOMParser().parseFromString(await answer.text(), "text/html");
      const fresh = page.querySelector("main");
      if (!fresh) throw new Error("no board");
      document.querySelector("main").replaceWith(fresh);
      document.title = page.title;
      if (push) history.pushState({ swapped: true }, "", url);
      document.documentElement.dataset.swapped = String(Number(document.documentElement.dataset.swapped || 0) + 1);
    } catch (failure) {
      location.href = url;  // let the browser load it as a page
    } finally {
      document.body.classList.remove("loading");
    }
  }

  document.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
    const link = event.target.closest("a");
    if (!swappable(link)) return;
    event.preventDefault();
    show(link.href, true);
  });
  window.addEventListener("popstate", () => show(location.href, false));
})();
