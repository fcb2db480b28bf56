#pragma once

#include "app/app.h"

namespace quillmark {

// The commands of the main menu, each over the parts of the App it touches. `choice` is the
// menu choice that named it.
void ReadDriveCommand(App& app, int choice);
void PrintLabelCommand(App& app, int choice);
void ViewFilesCommand(App& app, int choice);
void FileCommentsCommand(App& app, int choice);
void DiskCommentsCommand(App& app, int choice);
void ChooseFormat(App& app, int choice);
void ChooseSize(App& app, int choice);
void LoadConfigurationCommand(App& app, int choice);
void EditConfigurationCommand(App& app, int choice);
void SelectPrinterPort(App& app, int choice);
void NumberOfCopies(App& app, int choice);
void ChooseDrive(App& app, int choice);
void QuitCommand(App& app, int choice);
void ShellCommand(App& app, int choice);

}  // namespace quillmark
