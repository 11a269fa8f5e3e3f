#pragma once
// The chapters of the manual that the program opens directly (the help menu,
// the welcome tip, screens that offer help). Each names an HTML file of the
// help folder and, optionally, an anchor in it.
#include <QList>
#include <QString>
#include <QUrl>

struct HelpChapter {
    QString id;     // what the program asks for: "index", "start", "bills", …
    QString file;   // file in the help folder
    QString anchor; // id of an element in that file, or empty for its top
    QString title;  // shown in the help window's table of contents
};

// Every chapter of the manual, in reading order.
const QList<HelpChapter> &HelpChapters();

// The address of a chapter, given the manual's start page (help/index.html).
// An unknown id gives the start page.
QUrl HelpChapterUrl(const QString &indexFile, const QString &chapterId);
