#!/usr/bin/env bash
# Reads the program's sources (src/ and tools/ under ROOT, default: this repository) and
# fails when
#   - a statement is built by joining values into SQL: an SQL text with a %1 placeholder,
#     or an SQL text with a value added to it by "+". Values belong in parameters
#     (:NAME). The few dynamic parts that are not values (a table or column name from the
#     program's own lists, a generator name) are listed with their reason in
#     scripts/check-sql-allow.txt;
#   - a password, a password hash or the connection's parameters are handed to a log line
#     (qDebug, qInfo, qWarning, qCritical, qFatal), a message box or the tools' output.
# Each finding is printed as "file:line: what"; the exit code is 1 when there is one.
#   check-sql-and-secrets.sh [ROOT]
set -euo pipefail

ROOT=${1:-$(cd "$(dirname "$0")/.." && pwd)}
ALLOW=${VEK_SQL_ALLOW:-$ROOT/scripts/check-sql-allow.txt}

cd "$ROOT"
mapfile -t FILES < <(find src tools -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
if [ ${#FILES[@]} -eq 0 ]; then
  echo "check-sql-and-secrets: $ROOT altında src/ ya da tools/ kaynak dosyası yok" >&2
  exit 2
fi

exec perl -e '
use strict;
use warnings;

my $allowFile = shift @ARGV;
my @allow;    # [path, fragment]
if (open my $a, "<", $allowFile) {
    while (my $line = <$a>) {
        chomp $line;
        next if $line =~ /^\s*(#|$)/;
        my ($path, $fragment, $reason) = split /\|/, $line, 3;
        die "$allowFile: an entry without its reason: $line\n"
            unless defined $reason && $reason =~ /\S/;
        push @allow, [$path, $fragment];
    }
}

# An SQL statement or a clause of one, in upper or lower case.
my $sql = qr/^\s*(?:SELECT|WHERE|AND|OR|ORDER\s+BY|FIRST|SKIP|FROM|SET|VALUES)\b
             |\b(?:SELECT\s.*\bFROM\b|INSERT\s+INTO\b|UPDATE\s+\S+\s+SET\b|DELETE\s+FROM\b
                |WHERE\s|\bAND\s+\w+\s*(?:=|<|>|LIKE|STARTING|CONTAINING)|VALUES\s*\(
                |EXECUTE\s+(?:PROCEDURE|BLOCK)|ORDER\s+BY\b|(?:CREATE|ALTER|DROP|GRANT|REVOKE)\s+
                 (?:TABLE|USER|INDEX|PROCEDURE|TRIGGER|VIEW|DATABASE|ROLE|SEQUENCE|GENERATOR)\b
                |\bSET\s+\w+\s*=)/xis;
# Names that hold a password, its hash or what a connection is opened with.
my $secret = qr/\b\w*(?:password|passwd|sifre|hash|secret|credential|dpb)\w*\b|\bConnectionParams\b/i;
my $literal = qr/"(?:[^"\\\n]|\\.)*"/;
my $literalStart = qr/(?:QStringLiteral|QLatin1String|QString::fromUtf8|QString::fromLatin1|QByteArrayLiteral|tr)\s*\(\s*"|"|QLatin1Char\s*\(|QChar\s*\(/;

my $found = 0;
sub report {
    my ($file, $text, $pos, $what) = @_;
    my $line = 1 + (substr($text, 0, $pos) =~ tr/\n//);
    print "$file:$line: $what\n";
    $found = 1;
}

sub allowed {
    my ($file, $group) = @_;
    for my $a (@allow) {
        return 1 if $a->[0] eq $file && index($group, $a->[1]) >= 0;
    }
    return 0;
}

# The text between a parenthesis at $open and its partner.
sub balanced {
    my ($text, $open) = @_;
    my $depth = 0;
    for (my $i = $open; $i < length $text; ++$i) {
        my $c = substr($text, $i, 1);
        if ($c eq "\"") {
            my $rest = substr($text, $i);
            $rest =~ /^($literal)/ and $i += length($1) - 1;
            next;
        }
        ++$depth if $c eq "(";
        --$depth if $c eq ")";
        return substr($text, $open + 1, $i - $open - 1) if $depth == 0;
    }
    return substr($text, $open + 1);
}

for my $file (@ARGV) {
    open my $fh, "<", $file or die "$file: $!\n";
    local $/;
    my $text = <$fh>;
    close $fh;
    # Comments go, their line ends stay; string and character literals are kept.
    $text =~ s{($literal)|(\x27(?:[^\x27\\\n]|\\.)*\x27)|(//[^\n]*)|(/\*.*?\*/)}{
        defined $1 ? $1 : defined $2 ? $2 : defined $3 ? " " : ($4 =~ s/[^\n]/ /gr)
    }gse;

    # SQL texts: adjacent literals are one text.
    while ($text =~ /((?:$literal\s*)+)/g) {
        my ($group, $start, $end) = ($1, $-[1], $+[1]);
        my $words = join "", ($group =~ /"((?:[^"\\\n]|\\.)*)"/g);
        $words =~ s/\\[ntr]/ /g;
        next unless $words =~ $sql;
        my $after = substr($text, $end, 200);
        my $before = substr($text, $start >= 200 ? $start - 200 : 0, $start >= 200 ? 200 : $start);
        # What an allow-list entry may name: the SQL text or the code right beside it.
        next if allowed($file, substr($before, -80) . $words . substr($after, 0, 80));
        if ($words =~ /%\d/) {
            report($file, $text, $start, "SQL metni %N ile birleştiriliyor (parametre kullanın): $words");
            next;
        }
        if ($after =~ /^\s*\)?\s*\+(?!=)\s*(?!$literalStart)\S/) {
            report($file, $text, $start, "SQL metnine bir değer + ile ekleniyor (parametre kullanın): $words");
        } elsif ($before =~ /([\w\)\]])\s*\+\s*(?:QStringLiteral|QLatin1String)?\s*\(?\s*$/
                 && $before !~ /"\s*\)?\s*\+\s*(?:QStringLiteral|QLatin1String)?\s*\(?\s*$/) {
            report($file, $text, $start, "SQL metninin önüne bir değer + ile ekleniyor (parametre kullanın): $words");
        }
    }

    # Log lines, message boxes and the tools'"'"' output.
    my $calls = qr/\b(?:qDebug|qInfo|qWarning|qCritical|qFatal)\s*\(|\b(?:MessageBox|QMessageBox)::\w+\s*\(|(?:\bstd::cerr|\bstd::cout|\berr|\bout)\s*<</;
    while ($text =~ /$calls/g) {
        my ($start, $end) = ($-[0], $+[0]);
        my $args;
        if (substr($text, $start, $end - $start) =~ /<<$/) {
            $args = substr($text, $end, index($text, ";", $end) - $end);
        } else {
            $args = balanced($text, $end - 1);
            # The stream form: qDebug() << ... up to the end of the statement.
            my $rest = substr($text, $end + length($args) + 1);
            $args .= $1 if $rest =~ /^\s*(<<[^;]*)/;
        }
        (my $code = $args) =~ s/$literal/""/g;
        if ($code =~ /($secret)/) {
            report($file, $text, $start, "parola, özet ya da bağlantı bilgisi iletiye/günlüğe gidiyor: $1");
        }
    }
}
exit $found;
' "$ALLOW" "${FILES[@]}"
