// The title's menu: the UI root on the main menu's object with every object the menu's start-up
// finds (the main view with the six area tiles and its buttons, the garage's name card and step
// buttons, the customisation's tabs and lists, the side panel, the backdrop and the fades), the
// language button and the button to the progress page, over the garage world the menu drives.
#pragma once

class SceneContent;

bool AddTitleMenu(SceneContent& scene);
