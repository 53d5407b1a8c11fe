// The menu commands and the closing of the window.

#include "unit1.h"

#include "messages.h"
#include "rules.h"
#include "widgets.h"

#include <QPushButton>
#include <QTimer>

void TForm1::MenuItem5Click()
{
    // Only a level above 1 is lowered, and the game is saved under the level just left (level +
    // 1). Fini hides either way.
    if (state.level > 1) {
        --state.level;
        BitBtn5->setEnabled(false);
        enregistrer(state.playerName, historyLine(state.level + 1));
        jouer();
    }
    Fini->hide();
}

void TForm1::MenuItem6Click()
{
    // Read before stopping Timer2, since rules::leavingRaises needs to know whether a game was
    // under way.
    const bool gameClockRunning = Timer2->isActive();
    Timer2->stop();
    Timer3->stop();
    BitBtn5->setEnabled(false);
    raiseAndSave(rules::leavingRaises(gameClockRunning, state.score));
    Fini->hide();
    Entree->show();
    Commencer->hide();
}

void TForm1::MenuItem4Click()
{
    // enregistrer skips a game already saved, so closing afterwards writes nothing twice.
    enregistrer(state.playerName, historyLine(state.level));
    emit terminateRequested();
}

void TForm1::MenuItem2Click()
{
    showMessage(this, QStringLiteral("Ce logiciel vous est proposé par l'équipe Tirelune\r"
                                     "contact@tirelune.example"));
}

void TForm1::FormClose()
{
    enregistrer(state.playerName, historyLine(state.level));
}
