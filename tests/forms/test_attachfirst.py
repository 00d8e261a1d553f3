#!/usr/bin/env python3
"""The rewrite of uic's output: each scroll area widget and stacked page
attached right after it is named, tab pages and everything else where uic put
them, and every output it does not know refused."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import attachfirst  # noqa: E402

MEMBERS = '''class Ui_Form
{
public:
    QVBoxLayout *verticalLayout;
    QScrollArea *scrollArea;
    QWidget *body;
    QTabWidget *tabs;
    QWidget *tab;
    QStackedWidget *stack;
    QWidget *page;
    QToolBox *toolBox;
    QLabel *label;

    void setupUi(QWidget *Form)
    {'''


def named(var, parent=''):
    return ['        %s = new QWidget(%s);' % (var, parent),
            '        %s->setObjectName(QString::fromUtf8("%s"));' % (var, var)]


def form(*body):
    return (MEMBERS.split('\n') + [line for part in body for line in part]
            + ['    } // setupUi', '};'])


SCROLL = named('scrollArea', 'Form')
BODY = named('body')
FILL = ['        label = new QLabel(body);', '        verticalLayout = new QVBoxLayout();']
TAB = named('tab')
PAGE = named('page')


class Rewrite(unittest.TestCase):
    def test_each_page_attached_right_after_it_is_named(self):
        cases = [
            ('scroll area', [SCROLL, BODY, FILL, ['        scrollArea->setWidget(body);']],
             [SCROLL, BODY, ['        scrollArea->setWidget(body);'], FILL]),
            ('tab', [TAB, FILL, ['        tabs->addTab(tab, QString());']],
             [TAB, FILL, ['        tabs->addTab(tab, QString());']]),
            ('stacked page', [PAGE, FILL, ['        stack->addWidget(page);',
                                           '        stack->setCurrentIndex(0);']],
             [PAGE, ['        stack->addWidget(page);'], FILL,
              ['        stack->setCurrentIndex(0);']]),
            ('a page in a page', [BODY, TAB, FILL, ['        tabs->addTab(tab, QString());'],
                                  ['        scrollArea->setWidget(body);']],
             [BODY, ['        scrollArea->setWidget(body);'], TAB, FILL,
              ['        tabs->addTab(tab, QString());']]),
            ('no page', [SCROLL, FILL], [SCROLL, FILL]),
        ]
        for name, given, wanted in cases:
            with self.subTest(name):
                lines = form(*given)
                attachfirst.rewrite(lines)
                self.assertEqual(lines, form(*wanted))

    def test_unknown_output_refused(self):
        cases = [
            ('never attached', [BODY, FILL]),
            ('attached twice', [BODY, ['        scrollArea->setWidget(body);'] * 2]),
            ('attached before it is created', [['        scrollArea->setWidget(body);'], BODY]),
            ('a container it does not know', [PAGE, ['        toolBox->addItem(page, QString());']]),
            ('a call it does not know', [TAB, ['        tabs->addTab(tab, QString("x"));']]),
            ('handed to a layout', [PAGE, ['        verticalLayout->addWidget(page);']]),
            ('not named first', [['        body = new QWidget();',
                                  '        body->resize(10, 10);'],
                                 ['        scrollArea->setWidget(body);']]),
        ]
        for name, given in cases:
            with self.subTest(name):
                with self.assertRaises(attachfirst.FormError):
                    attachfirst.rewrite(form(*given))


if __name__ == '__main__':
    unittest.main()
