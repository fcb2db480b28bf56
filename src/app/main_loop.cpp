#include "app/main_loop.h"

#include "app/dispatch.h"
#include "app/menu_texts.h"
#include "app/status_panel.h"
#include "platform/machine/control_flow.h"
#include "ui/mouse.h"

namespace quillmark {

namespace {

int ShowMenu(App& app) {
  app.dialogs.mouse.down = false;
  app.menuText = BuildMenuText(app.settings);
  app.menuTitle = MenuTitle();
  MouseMoveTo(app.console, 12, 40);
  DrawStatusPanel(app.console, app.settings, app.catalogue, {app.copyCount, app.configName});
  // Whatever the printer channel holds goes out before the program waits for the user.
  app.printerChannel.Flush();
  const int choice = MenuBar(app.console, app.menuText,
                             {.screen = {app.screenFg, app.screenBg},
                              .shadeChar = app.shadeChar,
                              .menuTitle = app.menuTitle,
                              .reopenMenu = app.reopenMenu,
                              .reopenItem = app.reopenItem,
                              .mousePresent = app.mousePresent});
  MouseHide(app.console);
  return choice;
}

}  // namespace

void RunPass(App& app) {
  try {
    Dispatch(app, ShowMenu(app));
  } catch (const CommandAbandoned&) {
    // The next pass reopens the menu as the dispatch had set it for the command.
  } catch (const Failure& failure) {
    // A failure no step guarded: once a disk has been read it is fatal, before that it
    // ends the program with the short report.
    if (!app.failures.armed()) throw;
    app.failures.FatalReport(failure.error());
  }
}

void MainLoop(App& app) {
  for (;;) RunPass(app);
}

}  // namespace quillmark
