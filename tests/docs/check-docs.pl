#!/usr/bin/perl
# The developers' guide against what it describes. Names every difference,
# then fails.
#   check-docs.pl verbs RUNNER DOC   the script verbs' table has the rows
#       of the verbs "RUNNER run --help" lists, and no others
#   check-docs.pl layout TREE DOC   every folder of TREE/sim and TREE/tests
#       has an entry in the layout, every sim/ and tests/ entry is a folder,
#       every .cmake file of TREE/tests and every file and folder of
#       TREE/cmake is named in the entry of its folder, and every file an
#       entry of the three names is in its folder
use strict;
use warnings;

my ($what, $from, $doc) = @ARGV;
die "usage: check-docs.pl verbs|layout RUNNER|TREE DOC\n" unless $what && $from && $doc;

sub lines_of {
    my ($path) = @_;
    open(my $f, '<', $path) or die "check-docs: cannot read $path: $!\n";
    my @l = <$f>;
    chomp @l;
    return @l;
}

my @doc = lines_of($doc);
my @faults;

if ($what eq 'verbs') {
    # The help: "  USAGE" then "      EFFECT" for each verb, after "Verbs:".
    open(my $run, '-|', $from, 'run', '--help') or die "check-docs: cannot run $from: $!\n";
    my @help = <$run>;
    close $run or die "check-docs: $from run --help failed\n";
    chomp @help;
    my ($i) = grep { $help[$_] =~ /Verbs:$/ } 0 .. $#help;
    die "check-docs: no verbs in $from\n" unless defined $i;
    my @want;
    for (my $k = $i + 1; $k + 1 <= $#help && $help[$k] =~ /^  (\S.*)$/; $k += 2) {
        (my $usage = $1) =~ s/\|/\\|/g;
        (my $effect = $help[$k + 1]) =~ s/^\s+//;
        push @want, "| `$usage` | $effect |";
    }
    my ($head) = grep { $doc[$_] =~ /^\| Verb and arguments \|/ } 0 .. $#doc;
    die "check-docs: no table of verbs in $doc\n" unless defined $head;
    my @have;
    for (my $k = $head + 2; $k <= $#doc && $doc[$k] =~ /^\|/; ++$k) {
        push @have, $doc[$k];
    }
    my %has = map { $_ => 1 } @have;
    my %wants = map { $_ => 1 } @want;
    push @faults, "missing or different: $_" for grep { !$has{$_} } @want;
    push @faults, "not a verb the runner has: $_" for grep { !$wants{$_} } @have;
} elsif ($what eq 'layout') {
    my ($start) = grep { $doc[$_] eq '## Layout' } 0 .. $#doc;
    die "check-docs: no layout in $doc\n" unless defined $start;
    my @block;
    my $in = 0;
    for my $l (@doc[$start .. $#doc]) {
        if ($l =~ /^```/) {
            last if $in;
            $in = 1;
            next;
        }
        push @block, $l if $in;
    }
    # Entries: a line that starts with a path, and the indented lines after it.
    my (%entry, $current);
    for my $l (@block) {
        if ($l =~ /^(\S+)\s/ || $l =~ /^(\S+)$/) {
            $current = $1;
            $entry{$current} = '';
        }
        $entry{$current} .= " $l" if defined $current;
    }
    my %files_of = (sim => qr/^$/, tests => qr/\.cmake$/, cmake => qr/./);
    for my $top (sort keys %files_of) {
        opendir(my $d, "$from/$top") or die "check-docs: no folder $from/$top\n";
        my @names = sort grep { !/^\./ } readdir $d;
        closedir $d;
        my $named = $entry{$top} // '';
        for my $name (@names) {
            my $path = "$from/$top/$name";
            if (-d $path && $top ne 'cmake') {
                push @faults, "$top/$name has no entry" unless exists $entry{"$top/$name"};
            } elsif (-d $path) {
                push @faults, "$top names no $name/" unless $named =~ /(?<![\w.-])\Q$name\E\//;
            } elsif ($name =~ $files_of{$top}) {
                push @faults, "$top names no $name" unless $named =~ /(?<![\w.-])\Q$name\E\b/;
            }
        }
    }
    for my $name (sort grep { m{^(?:sim|tests|cmake)(?:/|$)} } keys %entry) {
        if (!-d "$from/$name") {
            push @faults, "$name is no folder";
            next;
        }
        my %seen;
        for my $file ($entry{$name} =~ /([\w.\/-]+\.(?:h|cpp|c|rc|pl|sh|cmake))\b/g) {
            next if $seen{$file}++;
            # A file of the entry's folder, or a path from the tree's top.
            push @faults, "$name names $file, which is not there"
                unless -f "$from/$name/$file" || -f "$from/$file";
        }
    }
} else {
    die "check-docs: no check $what\n";
}

if (@faults) {
    print STDERR "$doc: $_\n" for @faults;
    exit 1;
}
