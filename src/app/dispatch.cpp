#include "app/dispatch.h"

#include "app/menu_commands.h"

namespace quillmark {
namespace {

// When a reopen value is set: before the command runs, or once it has returned.
enum class When { Before, After };

struct Route {
  int first, last;  // the menu choices this row covers
  int menu;
  When menuWhen;
  int item;  // 0 for "the choice's own item"
  When itemWhen;
  void (*command)(App&, int choice);
};

constexpr Route kRoutes[] = {
    {1, 1, 0, When::Before, 2, When::Before, ReadDriveCommand},
    {2, 2, 0, When::Before, 1, When::Before, PrintLabelCommand},
    {3, 3, 0, When::Before, 1, When::Before, ViewFilesCommand},
    {11, 11, 1, When::Before, 1, When::Before, FileCommentsCommand},
    {12, 12, 1, When::Before, 1, When::Before, DiskCommentsCommand},
    {21, 24, 2, When::Before, 0, When::Before, ChooseFormat},
    {31, 36, 3, When::Before, 0, When::Before, ChooseSize},
    {41, 41, 4, When::Before, 1, When::Before, LoadConfigurationCommand},
    {42, 42, 4, When::Before, 2, When::After, EditConfigurationCommand},
    {43, 43, 4, When::Before, 3, When::After, SelectPrinterPort},
    {44, 44, 4, When::Before, 4, When::After, NumberOfCopies},
    {51, 52, 5, When::Before, 1, When::Before, ChooseDrive},
    {61, 61, 6, When::Before, 1, When::Before, QuitCommand},
    {62, 62, 6, When::After, 1, When::After, ShellCommand},
};

void Reopen(App& app, const Route& route, int choice, When when) {
  if (route.menuWhen == when) app.reopenMenu = route.menu;
  if (route.itemWhen == when) app.reopenItem = route.item != 0 ? route.item : choice % 10;
}

}  // namespace

void Dispatch(App& app, int choice) {
  for (const Route& route : kRoutes) {
    if (choice < route.first || choice > route.last) continue;
    Reopen(app, route, choice, When::Before);
    route.command(app, choice);
    Reopen(app, route, choice, When::After);
    return;
  }
  app.reopenMenu = 0;  // Esc, or nothing chosen: the Read menu on its first item
  app.reopenItem = 1;
}

}  // namespace quillmark
