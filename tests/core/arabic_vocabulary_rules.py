#!/usr/bin/env python3
"""The source check's rules on texts of its own: which literals read as texts a window shows,
and which are set on a widget where no translation pass follows."""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
import arabic_vocabulary as av  # noqa: E402

failed = []
for text, shown in [("allergy", True), ("price", True), ("Cash", True), ("NEXT", True),
                    ("Continue...", True), ("Enter the admin email:", True),
                    ("icons/btn.png", False), ("a", False), ("ab", False), ("my_key", False),
                    ("color: red;", False), (" padded ", False), ("http://x.example", False)]:
    if av.Reads_As_Words(text) != shown:
        failed.append(f"Reads_As_Words({text!r}) is not {shown}")

SOURCE = r'''
Form_X::Form_X(QWidget* parent) : QDialog(parent) {
    Label1->setText(QStringLiteral("Set before the translation pass"));
    connect(Box, &QLineEdit::textChanged, this, [this] {
        Label2->setText(QStringLiteral("Set later in a lambda"));
        Label3->setText(Translate(QStringLiteral("Set later but translated")));
    });
    Translate_Form();
}

void Form_X::Build_Panel() {
    Label4->setToolTip(QStringLiteral("Built before the pass"));
}

void Form_X::Tick() {
    Label5->setText(QStringLiteral("Set at run time"));
    Label6->setText(QStringLiteral("Vostrika"));
}
'''
with tempfile.TemporaryDirectory() as root:
    src = pathlib.Path(root) / "src"
    src.mkdir()
    (src / "form_x.cpp").write_text(SOURCE, encoding="utf-8")
    found = [text for _, text in av.Set_Without_Translate(src, {"vostrika"})]
    if found != ["Set later in a lambda", "Set at run time"]:
        failed.append(f"Set_Without_Translate found {found}")

print("\n".join(failed) if failed else "rules hold")
sys.exit(1 if failed else 0)
